/*
 * Turns the library's state into sidebar rows and a row back into a view of the library.
 * cardRows() and archiveRows() build the rows of the two tabs, which SidebarModel then offers to
 * the view. Each row carries the key of what it stands for, so isShownBy() can compare it with the
 * library and show() can select it there; the two have to agree on what a kind means.
 */
#include "libraryui/browser/SidebarModel.h"

#include "base/Text.h"
#include "libraryui/browser/FolderOrder.h"

namespace brumelo {

namespace {

// The singular is for exactly one track; an empty folder reads "0 Tracks".
QString summaryOf(const MusicTracks &tracks)
{
    return formatted(tracks.size() == 1 ? "%1 Track · %2 MB" : "%1 Tracks · %2 MB", tracks.size(),
                     formatMegabytes(totalSize(tracks)));
}

// The first track stands for the whole folder: its separate cover if it has one, otherwise the
// track's own file. No tracks give no path, which the delegate reads as an empty folder.
std::optional<Path> coverOf(const MusicTracks &tracks)
{
    return tracks.empty() ? std::nullopt
                          : std::optional(tracks.front().coverURL.value_or(tracks.front().url));
}

} // namespace

bool SidebarRow::isShownBy(const LibraryState &library) const
{
    // In the archive, no selected collection means that the single titles are shown.
    if (library.isShowingUnassigned()) {
        const UnassignedMusicFolder *shown = library.selectedUnassignedFolder();
        return shown ? kind == collection && url == shown->url : kind == singleTitles;
    }
    // The kind is tested along with the key, because number and name hold mere defaults in rows of
    // other kinds. A heading matches nothing.
    return (kind == folder && library.selectedFolder() == number)
           || (kind == systemFolder && library.selectedSystemFolderName() == name);
}

void SidebarRow::show(LibraryState &library) const
{
    switch (kind) {
    case folder:
        return library.showFolder(number);
    case systemFolder:
        return library.showSystemFolder(name);
    case singleTitles:
        return library.showArchive();
    case collection:
        return library.showArchive(url);
    case heading:
        return;
    }
}

std::vector<SidebarRow> cardRows(const LibraryState &library)
{
    std::vector<SidebarRow> rows;
    for (const MusicFolder *folder : sortedItems(library.folders(), FolderOrder::stored())) {
        rows.push_back({.kind = SidebarRow::folder,
                        .title = folder->displayName(),
                        .detail = formatted("Ordner %1 · %2", numberedFolderName(folder->number),
                                            summaryOf(folder->tracks)),
                        .coverURL = coverOf(folder->tracks),
                        .number = folder->number});
    }
    if (!library.systemFolders().empty())
        rows.push_back({SidebarRow::heading, "Systemordner"});
    // These keep the library's order, unlike the sorted folders above. The name is stored apart
    // from the title, since the title also holds the track count and could not serve as key.
    for (const SystemMusicFolder &folder : library.systemFolders()) {
        rows.push_back({.kind = SidebarRow::systemFolder,
                        .title = formatted(folder.tracks.size() == 1 ? "%1 · %2 Track" : "%1 · %2 Tracks",
                                           folder.name, folder.tracks.size()),
                        .name = folder.name});
    }
    return rows;
}

std::vector<SidebarRow> archiveRows(const LibraryState &library)
{
    std::vector<SidebarRow> rows;
    // Without single tracks there is neither heading nor row, so the list has nothing to select
    // while the library shows the single titles.
    if (!library.unassignedTracks().empty()) {
        rows.push_back({SidebarRow::heading, "Einzelne Titel"});
        rows.push_back(
            {SidebarRow::singleTitles, formatted("Titel · %1", library.unassignedTracks().size())});
    }
    if (!library.unassignedFolders().empty())
        rows.push_back({SidebarRow::heading, "Sammlungen"});
    for (const UnassignedMusicFolder *collection :
         sortedItems(library.unassignedFolders(), FolderOrder::stored())) {
        rows.push_back({.kind = SidebarRow::collection,
                        .title = collection->displayName(),
                        .detail = summaryOf(collection->tracks),
                        .coverURL = coverOf(collection->tracks),
                        .url = collection->url});
    }
    return rows;
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    // The delegate reads the rows directly; these roles serve the view's keyboard search and
    // assistive tools.
    if (role == Qt::DisplayRole)
        return at(index).title;
    if (role == Qt::AccessibleDescriptionRole)
        return at(index).detail;
    return {};
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex &index) const
{
    // Without flags a heading can be neither selected nor reached by the arrow keys. An invalid
    // index goes to the base class, as at() needs a real row.
    return index.isValid() && at(index).kind == SidebarRow::heading ? Qt::NoItemFlags
                                                                    : RowsModel::flags(index);
}

} // namespace brumelo
