#pragma once

#include "base/Path.h"
#include "library/LibraryProfile.h"

/// Where the data lies and where it may go: what a move and its preview both ask.
namespace brumelo {

/// `isWithin`, with the links of both resolved.
bool liesIn(const Path &path, const Path &folder);

/// The folder that a profile gets below `base`, or in the common store. Its own base plays no part.
Path profileDirectoryURL(const QUuid &id, const std::optional<Path> &base);

/// Throws `storageMigrationSourceUnavailable` for the first profile whose folder is not there.
void requireProfileFolders(const LibraryProfiles &profiles);

/// The outermost folders that hold the profiles now. Throws like `requireProfileFolders`.
Paths existingProfileSourceRoots(const LibraryProfiles &profiles, const Path &currentRoot);

/// The archive folders that exist: the one root below `archiveBase`, else those of the profiles.
Paths archiveFolderLocations(const LibraryProfiles &profiles, const std::optional<Path> &archiveBase);

/// These refuse a destination that overlaps the data or holds something else. They also refuse to move
/// a folder in which another store lives, since that store would go to the Trash with it.
void validateProfileStorageMove(const Path &newRoot, const Path &currentRoot,
                                const LibraryProfiles &profiles);
void validateProfileMove(const Path &newFolder, const LibraryProfile &profile,
                         const LibraryProfiles &profiles);
void validateArchiveMove(const std::optional<Path> &newBase, const Paths &sources,
                         const LibraryProfiles &profiles);

/// Throws `profileStorageDestinationNotEmpty` when `folder` exists and has any entry.
void requireNoEntries(const Path &folder);

} // namespace brumelo
