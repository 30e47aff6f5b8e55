/*
 * Shows the library's visible tracks as a table and turns mouse and keyboard input into playing,
 * editing, menus and selection. A contents change goes through refresh(), which reloads the
 * model's rows, fits the number column and copies the library's selection back; a changed view or
 * root first commits the open editor. Selection flows both ways, and m_isFollowingLibrary stops
 * either direction from echoing into the other. Row buttons, menus and editing first pass
 * showsTheirFiles(), so that none acts on a path that now holds another track. Painting requests
 * the durations of the rows on screen.
 */
#include "libraryui/tracks/TrackTable.h"

#include "libraryui/LibrarySheets.h"
#include "libraryui/player/AudioPlayerModel.h"
#include "libraryui/tracks/InlineTrackMetadataCell.h"
#include "libraryui/tracks/TrackDurations.h"
#include "libraryui/tracks/TrackMenus.h"
#include "libraryui/tracks/TrackTableModel.h"
#include "widgets/look/Theme.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace brumelo {

namespace {

using enum TrackTableModel::Column;

constexpr int narrowNumberColumn = 50;

/// Puts each title exactly over the text of its column.
class TrackHeader : public QHeaderView
{
public:
    TrackHeader() : QHeaderView(Qt::Horizontal)
    {
        setSectionResizeMode(Fixed);
        setFont(textFont(TextStyle::caption, QFont::Medium));
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int column) const override
    {
        const int inset = TrackDelegate::textInset;
        const QRect area =
            rect.adjusted(inset + (column == title ? TrackDelegate::indicatorWidth : 0), 0, -inset, 0);
        painter->fillRect(rect, color(Surface::content));
        painter->fillRect(rect.adjusted(0, rect.height() - 1, 0, 0), color(Surface::separator));
        painter->setFont(font());
        painter->setPen(color(Tone::secondary));
        painter->drawText(
            area, Qt::AlignVCenter | (TrackTableModel::fieldOf(column) ? Qt::AlignLeft : Qt::AlignRight),
            model()->headerData(column, Qt::Horizontal).toString());
    }
};

} // namespace

TrackTable::TrackTable(const LibraryContext &context, TrackDurations &durations)
    : m_context(context),
      m_durations(durations),
      m_model(new TrackTableModel(context, durations, this)),
      m_delegate(new TrackDelegate(context, *m_model, this))
{
    setAccessibleName("Tracks");
    setHorizontalHeader(new TrackHeader);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(NoFrame);
    setShowGrid(false);
    // Without tracking, the viewport would get moves only while a mouse button is held, and
    // viewportEvent() could not follow the hovering pointer.
    setMouseTracking(true);
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectRows);
    // Clicks are left out because mouseReleaseEvent() opens the editor itself.
    setEditTriggers(EditKeyPressed);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 16);
    setColumnWidth(number, narrowNumberColumn);
    setColumnWidth(duration, 76);
    setColumnWidth(buttons, 84);

    LibraryModel &library = context.library;
    connect(&library, &LibraryModel::contentsChanged, this, &TrackTable::refresh);
    connect(&library, &LibraryModel::selectedTrackIDsChanged, this, &TrackTable::showSelection);
    connect(&library, &LibraryModel::aboutToRearrange, this, &TrackTable::commitOpenEditor);
    connect(&context.sheets, &LibrarySheets::aboutToPresent, this, &TrackTable::commitOpenEditor);
    follow(
        library, this, [this] { showOtherTracks(); }, &LibraryState::viewChanged, &LibraryState::rootChanged);
    refresh();
}

void TrackTable::refresh()
{
    {
        // Replacing the rows can change the view's selection, which must not reach the library.
        // The block has to end before showSelection(), which returns at once while the flag is
        // set.
        const QScopedValueRollback following(m_isFollowingLibrary, true);
        m_model->refresh();
    }
    fitNumberColumn();
    showSelection();
}

void TrackTable::fitNumberColumn()
{
    // Names that look alike differ in their notes, which have to be seen to rename one of the two.
    int width = narrowNumberColumn;
    if (m_model->hasSpellingNotes()) {
        const QFontMetrics metrics(textFont(TextStyle::body));
        for (int row = 0; row < m_model->rowCount(); ++row)
            width = std::max(width,
                             metrics.horizontalAdvance(m_model->index(row, number).data().toString()) + 24);
        // At most two fifths of the viewport, so 400 of 1000 pixels, however long the names are.
        width = std::min(width, viewport()->width() * 2 / 5);
    }
    if (width != columnWidth(number)) {
        setColumnWidth(number, width);
        fitColumns();
    }
}

void TrackTable::showOtherTracks()
{
    // The commit comes first, while the rows that the editor belongs to are still in the model.
    commitOpenEditor();
    selectionModel()->clearCurrentIndex();
    refresh();
    scrollToTop();
}

void TrackTable::showSelection()
{
    if (m_isFollowingLibrary)
        return;
    const TrackIDs &ids = m_context.library.selectedTrackIDs();
    const auto isSelected = [&](int row) {
        return row < m_model->rowCount() && ids.contains(m_model->rows()[row].url);
    };
    QItemSelection selection;
    // Joins neighbouring selected rows into one range: with rows 2 to 4 selected, first is 2 and
    // the inner loop stops at 5, giving the range 2 to 4. The outer step then skips row 5, already
    // known to be unselected or past the end.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int first = row;
        while (isSelected(row))
            ++row;
        if (row > first)
            selection.select(m_model->index(first, number), m_model->index(row - 1, buttons));
    }
    const QScopedValueRollback following(m_isFollowingLibrary, true);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TrackTable::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_isFollowingLibrary)
        return;
    TrackIDs ids;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            ids.insert(m_model->rows()[row].url);
    }
    // If the library answers by signalling the new selection, showSelection() ignores it while the
    // flag is set.
    const QScopedValueRollback following(m_isFollowingLibrary, true);
    m_context.library.setSelectedTrackIDs(std::move(ids));
}

void TrackTable::fitColumns()
{
    // Where three columns would leave none of them legible, the title gets the room.
    const int room = viewport()->width() - columnWidth(number) - columnWidth(duration) - columnWidth(buttons);
    setColumnHidden(album, room < 320);
    setColumnHidden(artist, room < 230);
    // With room for 600, artist and album get 162 each and the title 276. With 300 the album is
    // hidden, the artist gets 114 and the title 186. With 200 both are hidden, and as hidden
    // columns report a width of 0, the title gets all 200.
    const int share = isColumnHidden(album) ? room * 38 / 100 : room * 27 / 100;
    setColumnWidth(artist, share);
    setColumnWidth(album, share);
    setColumnWidth(title, room - columnWidth(artist) - columnWidth(album));
}

InlineTrackMetadataCell *TrackTable::openEditor() const
{
    // Closed editors linger hidden until the event loop deletes them.
    const auto editors = viewport()->findChildren<InlineTrackMetadataCell *>();
    return editors.isEmpty() || editors.last()->isHidden() ? nullptr : editors.last();
}

void TrackTable::commitOpenEditor()
{
    if (InlineTrackMetadataCell *editor = openEditor()) {
        const QScopedValueRollback following(m_isFollowingLibrary, true);
        editor->commit(*m_model);
        // NoHint keeps the view from opening an editor in a neighbouring cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TrackTable::showsTheirFiles()
{
    LibraryModel &library = m_context.library;
    // Every row is checked, not just the one in use, because playing and menus hand on the whole
    // list. An empty table passes.
    if (std::ranges::all_of(m_model->rows(),
                            [&library](const MusicTrack &track) { return library.isUnchanged(track); }))
        return true;
    // A command that renames them rescans when it is done; until then the rows are refused.
    if (!library.isLoading() && !library.isRearranging())
        library.reload();
    return false;
}

bool TrackTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Its text could only be refused as that of a changed file.
    return showsTheirFiles() && QTableView::edit(index, trigger, event);
}

bool TrackTable::pressButton(const QMouseEvent &event)
{
    const QModelIndex index = indexAt(event.pos());
    if (event.button() != Qt::LeftButton || index.column() != buttons)
        return false;
    const auto button = m_delegate->buttonAt(visualRect(index), event.pos());
    const MusicTrack track = m_model->at(index);
    // True although nothing is done: the press did hit a button, and passing it on would change
    // the selection.
    if (button && !showsTheirFiles())
        return true;
    if (button == TrackDelegate::RowButton::menu)
        popUp(trackRowMenu(m_context, m_model->rows(), index.row()), index.row(),
              TrackDelegate::buttonRect(visualRect(index), *button).bottomLeft());
    else if (button == TrackDelegate::RowButton::editor)
        m_context.sheets.openAudioEditor({track});
    else if (button && m_context.player.isCurrentTrack(track))
        m_context.player.togglePlayPause();
    else if (button)
        m_context.player.play(m_model->rows(), index.row());
    return button.has_value();
}

void TrackTable::popUp(QMenu *menu, int row, const QPoint &position)
{
    // setParent() without the flags would clear them and embed the menu in the table instead of
    // leaving it a popup window.
    menu->setParent(this, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Its entries name the track by path and position, which renumbering or another view gives to
    // another file.
    const auto closeWhenStale = [&library = m_context.library, menu, row, track = m_model->rows()[row]] {
        // Compared with the library's own list rather than the model's rows, so that it does not
        // matter whether the table or the menu hears of a change first.
        const MusicTracks &shown = library.visibleTracks();
        if (row >= std::ssize(shown) || shown[row].url != track.url || !library.isUnchanged(track))
            menu->close();
    };
    follow(m_context.library, menu, closeWhenStale, &LibraryState::contentsChanged,
           &LibraryState::viewChanged);
    menu->popup(viewport()->mapToGlobal(position));
}

void TrackTable::mousePressEvent(QMouseEvent *event)
{
    const bool isPlainClick = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    // Only a plain left click may lead to an editor; with Ctrl or Shift it merely changes the
    // selection. The stored index is persistent, so it stays valid or turns invalid when rows
    // change before the release.
    m_pressedCell = isPlainClick ? indexAt(event->pos()) : QModelIndex();
    m_isButtonPressed = pressButton(*event);
    // Other mouse buttons stop here, so a right click leaves the selection as it was for
    // contextMenuEvent().
    if (!m_isButtonPressed && event->button() == Qt::LeftButton)
        QTableView::mousePressEvent(event);
}

void TrackTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press counts as an ordinary one, so that fast clicks on a row's button each take
    // effect.
    mousePressEvent(event);
}

void TrackTable::mouseMoveEvent(QMouseEvent *event)
{
    // A hand that slips on a row's button drags no selection.
    if (!m_isButtonPressed || event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
}

void TrackTable::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // Press and release must hit the same cell. When neither hits one, both indexes are invalid
    // and compare equal; fieldOf() then turns column -1 away.
    const bool isClick = std::exchange(m_pressedCell, QModelIndex()) == index;
    QTableView::mouseReleaseEvent(event);
    if (!isClick || !TrackTableModel::fieldOf(index.column()))
        return;
    edit(index);
    // With all of the text selected, one stray key would replace the tag.
    if (InlineTrackMetadataCell *editor = openEditor())
        editor->setCursorPosition(editor->cursorPositionAt(editor->mapFromParent(event->pos())));
}

void TrackTable::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !openEditor() && TrackTableModel::fieldOf(currentIndex().column()))
        edit(currentIndex());
    else
        QTableView::keyPressEvent(event);
}

void TrackTable::contextMenuEvent(QContextMenuEvent *event)
{
    const bool isByMouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = isByMouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid() || !showsTheirFiles())
        return;
    // For a selection, the menu is that of its topmost row.
    int row = index.row();
    // With rows 4, 5 and 9 selected, a click on 9 gives the menu of row 4, whose commands act on
    // that one track.
    if (selectionModel()->isSelected(index)) {
        for (const QItemSelectionRange &range : selectionModel()->selection())
            row = std::min(row, range.top());
    }
    popUp(trackContextMenu(m_context, m_model->rows(), row), row,
          isByMouse ? event->pos() : visualRect(index).center());
}

bool TrackTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
        m_delegate->setPointer(event->type() == QEvent::Leave
                                   ? std::nullopt
                                   : std::optional(static_cast<QMouseEvent *>(event)->pos()));
        viewport()->update();
    }
    const bool result = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitColumns();
    return result;
}

void TrackTable::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);

    Paths onScreen;
    // rowAt(0) is -1 for an empty table, which ends the loop at once. A row cut off at the bottom
    // still counts.
    for (int row = rowAt(0);
         row >= 0 && row < m_model->rowCount() && rowViewportPosition(row) < viewport()->height(); ++row)
        onScreen.push_back(m_model->rows()[row].url);
    // Each paint replaces the waiting list, so rows scrolled past before their turn are not
    // loaded. Durations that arrive lead to another paint and request, which ends once none is
    // missing.
    m_durations.request(std::move(onScreen));
}

} // namespace brumelo
