/*
 * Decides whether profiles or archives may move to a new place, and throws a LibraryError at the
 * first reason against it. Three concerns recur in the validate functions: source and destination
 * must not be nested, a folder that moves must not hold a store that does not belong to the move,
 * and the destination must not hold foreign entries. The remaining functions find the folders that
 * a move starts from and check that they are there.
 */
#include "sync/storage/MigrationChecks.h"

#include "base/Uuid.h"
#include "library/LibraryError.h"
#include "library/profiles/StorageLocations.h"
#include "library/profiles/StoreLeftovers.h"
#include "platform/files/FileInfo.h"
#include "sync/storage/StorageMigrationSupport.h"

#include <algorithm>

namespace brumelo {

namespace {

void refuseIf(bool isUnsafe)
{
    if (isUnsafe)
        throw LibraryError(LibraryError::invalidProfileStorageDestination);
}

// The same folder does not count as nested, so a caller can judge a move onto the same place
// separately.
bool isNested(const Path &first, const Path &second)
{
    return isSameOrInside(first, second) && !isSameStorageLocation(first, second);
}

/// Also when a link inside `folder` is the way to `store`.
bool holds(const Path &folder, const std::optional<Path> &store)
{
    // A store that is not set is held by no folder.
    return store && (isWithin(*store, folder) || liesIn(*store, folder));
}

// A profile or the profiles' root inside a folder that moves would be carried off with it.
void requireNoProfilesIn(const Path &folder, const LibraryProfiles &profiles)
{
    refuseIf(holds(folder, profilesRootURL(profileStorageBaseURL())));
    for (const LibraryProfile &profile : profiles)
        refuseIf(holds(folder, profileFolderURL(profile)));
}

void validateProfileMoveDestination(const Path &newFolder, const Path &currentFolder)
{
    // Comes before the look at the entries, so an overlapping destination is reported as an
    // invalid place even when it is not empty either.
    refuseIf(isSameOrInside(newFolder, currentFolder));
    requireNoEntries(newFolder);
}

void validateArchiveMoveDestination(const Path &destination, const Paths &sources)
{
    // A destination that is itself one of the sources may be full, as its entries are the archive
    // already in use.
    if (std::ranges::none_of(sources,
                             [&](const Path &source) { return isSameStorageLocation(source, destination); }))
        requireNoEntries(destination);
    for (const Path &source : sources)
        refuseIf(isNested(source, destination));
}

} // namespace

// Both sides are resolved, so a path that runs through a link is judged by where it leads.
bool liesIn(const Path &path, const Path &folder)
{
    return isWithin(resolved(path), resolved(folder));
}

Path profileDirectoryURL(const QUuid &id, const std::optional<Path> &base)
{
    // Without a base of its own, the profile is placed below the current storage base.
    return standardized(profilesRootURL(base ? base : profileStorageBaseURL()) / uuidText(id));
}

void requireProfileFolders(const LibraryProfiles &profiles)
{
    for (const LibraryProfile &profile : profiles) {
        if (!itemExists(profileFolderURL(profile)))
            throw LibraryError(LibraryError::storageMigrationSourceUnavailable, profile.name);
    }
}

void requireNoEntries(const Path &folder)
{
    // A missing folder passes, and so does one that holds nothing but disposable leftovers.
    if (itemExists(folder) && !std::ranges::all_of(listDirectory(folder), isDisposableStoreLeftover))
        throw LibraryError(LibraryError::profileStorageDestinationNotEmpty);
}

Paths existingProfileSourceRoots(const LibraryProfiles &profiles, const Path &currentRoot)
{
    requireProfileFolders(profiles);
    Paths folders;
    // The shared root may not exist when every profile lives elsewhere, so it joins the list only
    // if it is found, whereas a missing profile folder has already thrown.
    if (targetInfo(currentRoot))
        folders.push_back(currentRoot);
    std::ranges::transform(profiles, std::back_inserter(folders), profileFolderURL);
    return StorageMigrationSupport::uniqueRootURLs(folders);
}

Paths archiveFolderLocations(const LibraryProfiles &profiles, const std::optional<Path> &archiveBase)
{
    Paths folders;
    if (archiveBase) {
        folders.push_back(archivesRootURL(*archiveBase));
    } else {
        for (const LibraryProfile &profile : profiles)
            folders.push_back(archiveURL(profile, std::nullopt));
    }
    // Places without an archive drop out: if one of three profiles has an archive, one path
    // remains, and the result can be empty.
    std::erase_if(folders, [](const Path &folder) { return !targetInfo(folder); });
    return folders;
}

void validateProfileStorageMove(const Path &newRoot, const Path &currentRoot, const LibraryProfiles &profiles)
{
    // An archive base inside the old root would be moved along with the profiles although its
    // setting still names the old place.
    refuseIf(isNested(newRoot, currentRoot) || holds(currentRoot, unassignedStorageBaseURL()));
    for (const LibraryProfile &profile : profiles) {
        const Path folder = profileFolderURL(profile);
        refuseIf(liesIn(newRoot, folder) && !isSameStorageLocation(newRoot, folder));
        refuseIf(holds(folder, unassignedStorageBaseURL()));
    }
    // The same root needs no look at its entries, and a missing one has none.
    if (isSameStorageLocation(newRoot, currentRoot) || !itemExists(newRoot))
        return;

    // Profiles that were moved on their own may lie there already.
    for (const DirectoryEntry &entry : listDirectory(newRoot)) {
        if (isDisposableStoreLeftover(entry))
            continue;
        const auto livesThere = [&](const LibraryProfile &profile) {
            return isSameStorageLocation(entry.path, profileFolderURL(profile));
        };
        // One unknown entry is enough to refuse: a root with the folder of a listed profile
        // passes, but the same root with an additional "photos" folder does not.
        if (std::ranges::none_of(profiles, livesThere))
            throw LibraryError(LibraryError::profileStorageDestinationNotEmpty);
    }
}

void validateProfileMove(const Path &newFolder, const LibraryProfile &profile,
                         const LibraryProfiles &profiles)
{
    const Path currentFolder = profileFolderURL(profile);
    // Has to come first, because the destination check below refuses the current folder itself.
    if (isSameStorageLocation(newFolder, currentFolder))
        return;
    validateProfileMoveDestination(newFolder, currentFolder);

    LibraryProfiles others = profiles;
    // The profile's own folder naturally lies in the folder that moves, so only the others may
    // count against the move.
    std::erase_if(others, [&](const LibraryProfile &other) { return other.id == profile.id; });
    requireNoProfilesIn(currentFolder, others);
    refuseIf(holds(currentFolder, unassignedStorageBaseURL()));
}

void validateArchiveMove(const std::optional<Path> &newBase, const Paths &sources,
                         const LibraryProfiles &profiles)
{
    if (newBase) {
        validateArchiveMoveDestination(archivesRootURL(*newBase), sources);
        // The sources name only folders that exist, so the current root is compared here even if
        // no archive has been created below it yet.
        if (const auto currentBase = unassignedStorageBaseURL())
            refuseIf(isNested(archivesRootURL(*currentBase), archivesRootURL(*newBase)));
    } else {
        // Without a base every profile has a destination of its own, and each is checked against
        // all sources, not just against that profile's archive.
        for (const LibraryProfile &profile : profiles)
            validateArchiveMoveDestination(archiveURL(profile, std::nullopt), sources);
    }
    for (const Path &source : sources)
        requireNoProfilesIn(source, profiles);
}

} // namespace brumelo
