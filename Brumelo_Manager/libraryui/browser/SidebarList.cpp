/*
 * Keeps the selected row and the library's view in step, in both directions. When the library
 * changes its view, showSelection() selects the matching row; when the user selects a row,
 * selectionChanged() has that row show itself in the library. m_isFollowingLibrary breaks the
 * circle between the two. Apart from that, a click on a folder's cover opens the cover sheet, and
 * folders and collections have a context menu.
 */
#include "libraryui/browser/SidebarList.h"

#include "libraryui/LibrarySheets.h"
#include "libraryui/browser/SidebarDelegate.h"
#include "widgets/controls/Buttons.h"
#include "widgets/covers/CoverImageCache.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

namespace brumelo {

SidebarList::SidebarList(const LibraryContext &context) : m_context(context), m_model(new SidebarModel(this))
{
    setModel(m_model);
    setItemDelegate(new SidebarDelegate(*m_model, this));
    setFrameShape(NoFrame);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Gives the delegate the mouse-over state for the row under the pointer.
    viewport()->setAttribute(Qt::WA_Hover);

    connect(&CoverImageCache::shared(), &CoverImageCache::changed, this, [this] { viewport()->update(); });
    // The selection comes first, because scrollTo() goes by the current index that showSelection()
    // sets.
    connect(&context.library, &LibraryModel::viewChanged, this, [this] {
        showSelection();
        scrollTo(currentIndex());
    });
}

void SidebarList::setRows(std::vector<SidebarRow> rows)
{
    {
        // Replacing the rows can change the selection by itself. Without the flag,
        // selectionChanged() would take that for the user's choice and switch the library's view.
        const QScopedValueRollback following(m_isFollowingLibrary, true);
        m_model->setRows(std::move(rows));
    }
    // A row may have turned into one of another height.
    doItemsLayout();
    showSelection();
}

void SidebarList::showSelection()
{
    const auto &rows = m_model->rows();
    const auto shown = std::ranges::find_if(
        rows, [this](const SidebarRow &row) { return row.isShownBy(m_context.library); });
    const QScopedValueRollback following(m_isFollowingLibrary, true);
    // The library may show something that has no row here, such as the content of the other tab.
    // clear() drops the current index as well as the selection.
    if (shown == rows.end())
        selectionModel()->clear();
    else
        selectionModel()->setCurrentIndex(m_model->index(int(shown - rows.begin()), 0),
                                          QItemSelectionModel::ClearAndSelect);
}

void SidebarList::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Runs even while following the library, since the view repaints the affected rows here.
    QListView::selectionChanged(selected, deselected);
    if (m_isFollowingLibrary)
        return;
    // Nothing newly selected means that the row was deselected, as by Ctrl+click. The library
    // still shows it, so it is selected again.
    if (selected.isEmpty())
        showSelection();
    else
        SidebarRow(m_model->at(selected.first().topLeft())).show(m_context.library);
}

void SidebarList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // Other buttons and the space below the rows are swallowed: the selection stays, and a right
    // click opens the menu without switching the view.
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    // A click on the cover edits it and leaves the selection alone, as the base class does not see
    // the event.
    if (m_model->at(index).kind == SidebarRow::folder
        && SidebarDelegate::coverRect(visualRect(index)).contains(event->pos()))
        editFolderCover(m_model->at(index).number);
    else
        QListView::mousePressEvent(event);
}

void SidebarList::editFolderCover(int number)
{
    const MusicFolder *folder = m_context.library.folder(number);
    if (folder && !folder->tracks.empty())
        m_context.sheets.editCover(makeFolderCoverTarget(*folder));
    else
        m_context.app.setStatus(
            "Leere Ordner enthalten keine Tracks, denen ein Cover zugeordnet werden kann.");
}

void SidebarList::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard there is no useful pointer position, so the menu belongs to the current
    // row and opens at its centre.
    const bool isByMouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = isByMouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid() || !m_model->at(index).hasCover())
        return;

    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_context.library, &LibraryModel::rootChanged, menu, &QMenu::close);
    const SidebarRow &row = m_model->at(index);
    // The lookup tells the two kinds apart: a collection's row keeps the number 0, which no folder
    // may use.
    if (const MusicFolder *folder = m_context.library.folder(row.number)) {
        fillFolderMenu(menu, *folder);
    } else {
        // Holds the URL alone and searches again when chosen, as the collections may have changed
        // while the menu was open. Without a match nothing happens.
        addEntry(menu, "Cover suchen oder speichern…", "photo", [this, url = row.url] {
            for (const UnassignedMusicFolder &collection : m_context.library.unassignedFolders()) {
                if (collection.url == url && !collection.tracks.empty())
                    m_context.sheets.editCover(makeCollectionCoverTarget(collection));
            }
        });
    }
    menu->popup(viewport()->mapToGlobal(isByMouse ? event->pos() : visualRect(index).center()));
}

void SidebarList::fillFolderMenu(QMenu *menu, const MusicFolder &folder)
{
    // The entries capture a copy of the folder, because the reference may not outlast the open
    // menu.
    addEntry(menu, "Ordner benennen…", "pencil", [this, folder] { m_context.sheets.renameFolder(folder); });
    LibraryModel &library = m_context.library;
    if (library.activeProfileID() && !folder.tracks.empty()) {
        enableUnlessRearranging(addEntry(menu, "Ordner samt Namen ins Archiv verschieben…",
                                         "tray.and.arrow.down",
                                         [this, folder] { m_context.sheets.archiveFolder(folder).detach(); }),
                                library);
    }
    QAction *deletion = addDeleteEntry(menu, "Ordner löschen", [this, number = folder.number] {
        m_context.perform(m_context.library.deleteFolder(number));
    });
    enableUnlessRearranging(deletion, library);
}

} // namespace brumelo
