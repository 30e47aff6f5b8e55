/*
 * Offers two ways to choose audio sources: a sheet with the library's tracks to tick, and a file
 * dialog. The sheet rebuilds its tree from the library whenever the contents change, while the
 * ticks and the open folders are kept apart from the tree, by path, and so outlast the rebuild.
 * Each track row carries its index into m_tracks, which is filled in the same pass as the tree. A
 * tick travels from the delegate through the item's check state to takeTick, which updates the
 * chosen set and the count.
 */
#include "editor/views/SourcePickers.h"

#include "base/Text.h"
#include "editor/project/ChosenTracks.h"
#include "library/files/Conversion.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"
#include "widgets/dialogs/Prompts.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace brumelo {

namespace {

// trackIndexRole is set on tracks alone and so tells them from headings and folders. groupRole
// holds a folder's path as text, the key under which it is remembered as open.
enum Role { trackIndexRole = Qt::UserRole, detailRole, groupRole };

/// Gives a track a second line, and lets a click anywhere on its row tick it.
class TrackDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Two lines of 18 pixels, starting at 3 and 21, end at 39 and leave 3 pixels below within
        // the 42.
        return {0, isTrack(index) ? 42 : 30};
    }

    // The style draws the row with its tick box but without text, and the two lines are then
    // painted into the area the style reserves for text.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!isTrack(index))
            return QStyledItemDelegate::paint(painter, option, index);

        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle *style = item.widget->style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        // Takes the title out of the option, or the style would draw it as well, underneath the
        // two lines. The text area is computed before that, with the title still in place.
        const QString title = std::exchange(item.text, {});
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

        const auto drawLine = [&](const QString &line, TextStyle textStyle, Tone tone, int top) {
            painter->setFont(textFont(textStyle));
            painter->setPen(color(tone));
            const QRect area(text.left() + 4, item.rect.top() + top, text.width() - 8, 18);
            painter->drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(line, Qt::ElideRight, area.width()));
        };
        // drawLine changes the font and the pen, which must not leak into the rows painted next.
        painter->save();
        drawLine(title, TextStyle::body, Tone::primary, 3);
        drawLine(index.data(detailRole).toString(), TextStyle::caption, Tone::secondary, 21);
        painter->restore();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Other events go to the base class, which also lets the space bar tick the current track.
        // The release must not go there too: over the tick box it would toggle a second time and
        // undo the first.
        if (!isTrack(index) || event->type() != QEvent::MouseButtonRelease)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool isTicked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, isTicked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // Validity is what counts, not the number: index 0, the first track, is a valid value as well.
    static bool isTrack(const QModelIndex &index) { return index.data(trackIndexRole).isValid(); }
};

} // namespace

AudioEditorLibraryPicker::AudioEditorLibraryPicker(AppModel &app, std::function<void(MusicTracks)> onChoose,
                                                   QWidget *parent)
    : Sheet("Tracks aus der Musikbibliothek auswählen", parent),
      m_library(app.library()),
      m_list(named(new QTreeWidget, "libraryTracks", "Tracks")),
      m_emptyNote(paragraph("In der aktuellen Bibliothek wurden keine Tracks gefunden.")),
      m_count(label({}, TextStyle::caption, Tone::secondary))
{
    // The sheet closes first, yet m_tracks and the ticks are read from it afterwards, so closing
    // must not destroy it on the spot.
    m_addButton = defaultAction(button("Hinzufügen", "plus", [this, onChoose = std::move(onChoose)] {
        accept();
        onChoose(tracksAmong(m_tracks, m_selectedTrackIDs));
    }));
    m_list->setHeaderHidden(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setRootIsDecorated(false);
    // A click on a folder already toggles it, and a second toggle on double click would work
    // against that.
    m_list->setExpandsOnDoubleClick(false);
    // The ticks alone are the choice; a selection beside them would only compete with them.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // A view does not take ownership of its delegate, so the list is made its parent.
    m_list->setItemDelegate(new TrackDelegate(m_list));

    setContent(
        column(
            {
                title(windowTitle()),
                caption(
                    "Die Originaldateien bleiben an ihrem Platz. Ausgewählte Tracks werden als Quellen in die aktuelle Editor-Sitzung geladen."),
                expanding(panel(column({expanding(m_list), m_emptyNote}, {.margins = all(8)}))),
                row({m_count, stretch(), cancelButton(), m_addButton}),
            },
            {.spacing = 12}),
        QSize(720, 560));
    setMinimumSize(620, 520);

    connect(m_list, &QTreeWidget::itemChanged, this, &AudioEditorLibraryPicker::takeTick);
    // Section headings have no parent and stay open when clicked. A track passes the test too, but
    // has no children to show.
    connect(m_list, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *item) {
        if (item->parent())
            item->setExpanded(!item->isExpanded());
    });
    // Open folders are noted as the user opens them, because fill discards the items that hold
    // this state.
    connect(m_list, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { m_openGroups.insert(item->data(0, groupRole).toString()); });
    connect(m_list, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { m_openGroups.remove(item->data(0, groupRole).toString()); });
    connect(&m_library, &LibraryModel::contentsChanged, this, &AudioEditorLibraryPicker::fill);
    fill();
    // Needed once at the start, to disable the button while nothing is ticked; later only takeTick
    // changes the number.
    showCount();
}

void AudioEditorLibraryPicker::fill()
{
    // Building the tree changes items that are already in it, and each change would reach
    // takeTick. A heading has no track index, which reads as 0, so it would be taken for the first
    // track. The tree's model is a separate object and still informs the view.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_tracks.clear();
    if (!m_library.folders().empty()) {
        QTreeWidgetItem *section = addSection("Brumelo-Ordner");
        for (const MusicFolder &folder : m_library.folders()) {
            addGroup(section, folder.url, numberedTitle(folder), folder.tracks);
        }
    }
    // Single tracks hang directly below their heading, whereas folders and collections put a group
    // in between.
    if (!m_library.unassignedTracks().empty())
        addTracks(addSection("Archiv · Einzeltitel"), m_library.unassignedTracks());
    if (!m_library.unassignedFolders().empty()) {
        QTreeWidgetItem *section = addSection("Archiv · Sammlungen");
        for (const UnassignedMusicFolder &collection : m_library.unassignedFolders())
            addGroup(section, collection.url, collection.displayName(), collection.tracks);
    }
    // Depends on tracks, not on folders, so the note also appears when all listed folders are
    // empty.
    m_emptyNote->setVisible(m_tracks.empty());
    // The keyboard starts on the first folder or track, not on the heading above it.
    if (m_list->topLevelItemCount() > 0 && m_list->topLevelItem(0)->childCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0)->child(0), 0, QItemSelectionModel::NoUpdate);
}

QTreeWidgetItem *AudioEditorLibraryPicker::addSection(const QString &title)
{
    auto *section = new QTreeWidgetItem(m_list, {title});
    // Enabled only: without the flag for ticking, a heading cannot be chosen.
    section->setFlags(Qt::ItemIsEnabled);
    section->setFont(0, textFont(TextStyle::subheadline, QFont::DemiBold));
    section->setForeground(0, color(Tone::secondary));
    section->setExpanded(true);
    return section;
}

void AudioEditorLibraryPicker::addGroup(QTreeWidgetItem *section, const Path &url, const QString &title,
                                        const MusicTracks &tracks)
{
    // The singular is chosen for exactly one track: "Jazz · 1 Track", but "Jazz · 0 Tracks".
    auto *group = new QTreeWidgetItem(
        section, {formatted(tracks.size() == 1 ? "%1 · %2 Track" : "%1 · %2 Tracks", title, tracks.size())});
    group->setFlags(Qt::ItemIsEnabled);
    group->setData(0, groupRole, toText(url));
    addTracks(group, tracks);
    group->setExpanded(m_openGroups.contains(toText(url)));
}

// Appends to both the tree and m_tracks. If the first folder has three tracks, they get 0 to 2,
// and the next folder starts at 3, so the indices follow the order of the list.
void AudioEditorLibraryPicker::addTracks(QTreeWidgetItem *parent, const MusicTracks &tracks)
{
    QList<QTreeWidgetItem *> items;
    for (const MusicTrack &track : tracks) {
        const QString name = fileName(track.url);
        // Created without a parent, so that setting its data does not notify the tree; all items
        // are then added in one go.
        auto *item = new QTreeWidgetItem({displayTitle(track)});
        // The size before push_back is the index this track is about to get.
        item->setData(0, trackIndexRole, int(m_tracks.size()));
        item->setData(0, detailRole,
                      track.artist.isEmpty() ? name : formatted("%1 · %2", track.artist, name));
        // Set in both cases, because an item without a check state shows no box at all.
        item->setCheckState(0, m_selectedTrackIDs.contains(track.url) ? Qt::Checked : Qt::Unchecked);
        items.append(item);
        m_tracks.push_back(track);
    }
    parent->addChildren(items);
}

// Only tracks may arrive here, and the index fits because fill replaces items and m_tracks
// together. The path is stored rather than the index, since a later fill may number the tracks
// differently.
void AudioEditorLibraryPicker::takeTick(const QTreeWidgetItem *item)
{
    const Path &url = m_tracks.at(item->data(0, trackIndexRole).toInt()).url;
    if (item->checkState(0) == Qt::Checked)
        m_selectedTrackIDs.insert(url);
    else
        m_selectedTrackIDs.erase(url);
    showCount();
}

void AudioEditorLibraryPicker::showCount()
{
    m_count->setText(formatted("%1 ausgewählt", m_selectedTrackIDs.size()));
    m_addButton->setEnabled(!m_selectedTrackIDs.empty());
}

Task<Paths> chooseAudioFiles(QWidget *parent)
{
    // The editor reads whatever ffmpeg decodes, which is more than the library imports.
    const QStringList extensions =
        supportedImportExtensions() + QStringList{"m4b", "aif", "aiff", "caf", "oga", "mp2"};
    // The filter puts "*." before every extension: "m4b" and "aif" become "(*.m4b *.aif)".
    return choosePaths(parent, {.mode = FilePanel::openFiles,
                                .title = "Audiodateien hinzufügen",
                                .prompt = "Hinzufügen",
                                .filter = formatted("Audiodateien (*.%1)", extensions.join(" *."))});
}

} // namespace brumelo
