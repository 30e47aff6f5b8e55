/*
 * Creates, renames, trashes, archives and restores the numbered folders of the open library. The
 * commands check and copy what they need from the model first, then pass the disk work as a
 * closure to `change` or `rearrange` and wait for it. Another library may be opened during that
 * wait, so the view and the folder names are touched only if the root is still the same.
 * Afterwards the lists are brought up to date by a reload, by `finishTrackCommand` or, for a
 * rename, directly.
 */
#include "library/LibraryModel.h"
#include "library/files/FolderFiles.h"
#include "library/files/FolderNames.h"
#include "library/files/Restoring.h"
#include "library/model/Activities.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace brumelo {

namespace {

// Goes by the scanned list alone: with folders 1, 2 and 4 it gives 3. A scanned folder without
// tracks counts as used too.
int firstUnusedNumber(const LibraryState &library)
{
    for (int number = 1; number <= maximumFolderNumber; ++number) {
        if (!library.folder(number))
            return number;
    }
    throw LibraryError(LibraryError::noFolderSlots);
}

// Throws before anything is changed. It reads the model and the disk, so its answer holds only for
// the moment of the call.
void checkRestore(const LibraryState &library, const RestoreRequest &request)
{
    const UnassignedMusicFolder &collection = request.collection;
    if (library.isLoading() || library.isSyncing())
        throw LibraryError(LibraryError::profileStorageBusy);
    if (collection.tracks.empty())
        throw LibraryError(LibraryError::noFolder);
    // A collection with exactly `maximumTrackCount` tracks still passes.
    if (collection.tracks.size() > maximumTrackCount)
        throw LibraryError(LibraryError::trackLimit);
    if (!isDirectory(collection.url))
        throw LibraryError(LibraryError::archiveRestoreSourceUnavailable);

    // The folder at the target may give way only to a collection that came from that very number,
    // and only if it has tracks. For a former folder 5 with target 5 and occupant number 9, slot 9
    // has to be free, while 5 may be filled. Without an occupant number, 5 itself has to be free.
    const MusicFolder *occupant = library.folder(request.target);
    const bool canMoveOccupant =
        collection.formerNumber() == request.target && occupant && !occupant->tracks.empty();
    if ((request.occupantNumber && !canMoveOccupant)
        || !isFolderSlotFree(request.occupantNumber.value_or(request.target), request.profile.contents))
        throw LibraryError(LibraryError::archiveRestoreDestinationUnavailable);
}

} // namespace

std::vector<int> LibraryModel::freeFolderNumbers() const
{
    std::vector<int> numbers;
    // Without an open library the loop ends at once and the list stays empty, which also guards
    // the dereference of `rootURL()` below.
    for (int number = 1; rootURL() && number <= maximumFolderNumber; ++number) {
        // Listing the folders that are known to be filled would stall the window.
        const MusicFolder *scanned = folder(number);
        if ((!scanned || scanned->tracks.empty()) && isFolderSlotFree(number, *rootURL()))
            numbers.push_back(number);
    }
    return numbers;
}

Task<> LibraryModel::createFolder()
{
    // The search for an empty or unused folder relies on the scanned list, so a running scan has
    // to end first. The root is read after this wait, since it may have changed by then.
    co_await scanFinished();
    const Path root = requiredRoot(LibraryError::noCard);
    // Leaves the archive view but keeps the selected folder.
    setView({.folder = selectedFolder(), .systemFolderName = selectedSystemFolderName()});

    const auto empty =
        std::ranges::find_if(folders(), [](const MusicFolder &folder) { return folder.tracks.empty(); });
    // An empty folder that already exists is shown instead of adding another.
    if (empty != folders().end()) {
        showFolder(empty->number);
        co_return;
    }

    const int number = firstUnusedNumber(*this);
    LibraryPlace place = openPlace();
    // On a card opened directly, `requirePresent` throws `CardChanged` if this number is no longer
    // free.
    place.freeFolders = {number};
    co_await change(
        activities::creatingFolder(), {},
        [=] {
            // A second click comes before the scan has seen the folder of the first.
            if (const Path url = root / numberedFolderName(number); !isDirectory(url))
                createDirectory(url);
            flushDirectory(root);
        },
        {}, place);
    if (rootURL() == root)
        showFolder(number);
    // The view may already name a folder that the list lacks; the new scan is what adds it.
    reload();
}

Task<> LibraryModel::renameFolder(int number, QString name)
{
    const Path root = requiredRoot(LibraryError::noFolder);
    LibraryPlace place = openPlace();
    place.listedTracks = requiredFolder(number).tracks;
    // A blank name removes the custom name: "  Jazz " becomes "Jazz", and "   " becomes no name at
    // all.
    const auto customName = name.trimmed().isEmpty() ? std::nullopt : std::optional(name.trimmed());
    co_await change(
        activities::renamingFolder(number), {}, [=] { setFolderName(customName, number, root); }, {}, place);
    if (rootURL() == root)
        setCustomName(number, customName);
}

Task<> LibraryModel::deleteFolder(int number)
{
    if (!folder(number))
        co_return;
    // A copy, because the pointer leads into the scanned list, which may be replaced during the
    // wait.
    const MusicFolder deleted = *folder(number);
    const ProfileCatalog catalog(activeProfile());
    // All of it goes, also what no track of the listing is.
    LibraryPlace place = openPlace();
    // Makes `requirePresent` check the whole folder, not just its tracks, before a card opened
    // directly loses it.
    if (place.card)
        place.listedFolders = {deleted};
    co_await rearrange(
        activities::trashingFolder(number), deleted.tracks, urlsOf(deleted.tracks),
        [=] { trashFolder(deleted, catalog); }, place);
    reload();
}

Task<> LibraryModel::archiveFolder(int number)
{
    const MusicFolder source = requiredFolder(number);
    if (!activeProfile())
        throw LibraryError(LibraryError::noFolder);
    if (source.tracks.empty())
        co_return;

    const auto root = rootURL();
    const Path archive = writableArchiveURL();
    const ProfileCatalog catalog(activeProfile());
    // The closure captures by value, so the new path comes back through shared memory that both
    // sides hold.
    const auto collection = std::make_shared<Path>();
    co_await rearrange(activities::archivingFolder(number), source.tracks, urlsOf(source.tracks),
                       [=] { *collection = moveFolderToArchive(source, archive, catalog); });
    if (rootURL() == root)
        setView({.folder = selectedFolder(), .isShowingUnassigned = true, .collection = *collection});
    finishTrackCommand();
}

// Returns whether the collection itself reached the Trash; a false result still means that its
// tracks were restored.
Task<bool> LibraryModel::restoreArchiveFolder(UnassignedMusicFolder collection, int target,
                                              std::optional<int> occupantNumber)
{
    const Path root = requiredRoot(LibraryError::noFolder);
    if (!isShowingUnassigned() || !activeProfile())
        throw LibraryError(LibraryError::noFolder);
    const RestoreRequest request{collection, catalogFolders(*activeProfile()), target, occupantNumber};
    checkRestore(*this, request);

    // Both the restored tracks and those of the folder that gives way are affected, so `rearrange`
    // is told of both.
    MusicTracks chosen = collection.tracks;
    if (occupantNumber)
        std::ranges::copy(requiredFolder(target).tracks, std::back_inserter(chosen));

    // Has to follow `checkRestore`, which refuses while a sync runs and would otherwise refuse
    // this very command.
    const SyncGuard syncing = beginSync(activities::restoringCollection());
    const auto isTrashed = std::make_shared<bool>();
    co_await rearrange(activities::restoringCollection(), chosen, urlsOf(chosen),
                       [=] { *isTrashed = restoreCollection(request); });

    // If the collection could not be trashed, it stays selected in the archive, so the user sees
    // what is left.
    if (rootURL() == root && *isTrashed)
        showFolder(target);
    else if (rootURL() == root)
        setView({.folder = target, .isShowingUnassigned = true, .collection = collection.url});
    finishTrackCommand();
    co_return *isTrashed;
}

} // namespace brumelo
