/*
 * Moves a numbered folder to the trash or into the archive, keeping its files, custom name and
 * catalog records in step. Both operations take the folder's parent as the root that holds the
 * names. For the archive, `movesInto` pairs old and new track paths, and the journal and the
 * catalog work from the same pairs.
 */
#include "library/files/FolderFiles.h"

#include "library/files/ArchiveNames.h"
#include "library/files/Attempt.h"
#include "library/files/FolderNames.h"
#include "library/files/MoveJournal.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/Trash.h"

#include <algorithm>

namespace brumelo {

bool holdsNoContent(const Path &folder)
{
    try {
        return !fileInfo(folder)
               || std::ranges::all_of(listDirectory(folder), isSystemMetadata, &DirectoryEntry::name);
    } catch (const FileError &) {
        // A folder that cannot be read counts as occupied, so `isFolderSlotFree` does not offer
        // its number.
        return false;
    }
}

bool isFolderSlotFree(int number, const Path &root)
{
    return isFolderNumber(number) && holdsNoContent(root / numberedFolderName(number));
}

void trashFolder(const MusicFolder &folder, const ProfileCatalog &catalog)
{
    const Path root = folder.url.parent_path();
    // First, since a failure here throws before the records or the name are touched.
    const TrashedItem trashed = moveToTrash(folder.url);
    catalog.removeRecords(urlsOf(folder.tracks));
    setFolderName(std::nullopt, folder.number, root);
    Changes{root}.folders(changedFolders(trashed)).flush();
}

Path moveFolderToArchive(const MusicFolder &folder, const Path &archive, const ProfileCatalog &catalog)
{
    const Path root = folder.url.parent_path();
    const Path collection = ArchiveNames(archive).archiveCollectionURL(folder);
    // Listed before the move, while the tracks still lie under their old paths.
    const RecordMoves moves = movesInto(collection, listTrackFiles(folder.url));

    moveWithJournal(root, moves, catalog, [&] {
        moveItem(folder.url, collection);
        try {
            createDirectory(folder.url);
            setFolderName(std::nullopt, folder.number, root);
            Changes{archive, root}.moved(folder.url, collection).flush();
            // Last, so that the handler has only the folders and the name to put back.
            catalog.moveRecords(moves);
        } catch (const std::exception &) {
            // The empty replacement goes first, as it occupies the path to which the collection
            // returns.
            removeIfEmpty(folder.url);
            attempt([&] { moveItem(collection, folder.url); });
            attempt([&] { setFolderName(folder.customName, folder.number, root); });
            throw;
        }
    });
    return collection;
}

RecordMoves movesInto(const Path &folder, const Paths &tracks)
{
    RecordMoves moves;
    for (const Path &track : tracks)
        moves.push_back({track, folder / track.filename()});
    return moves;
}

} // namespace brumelo
