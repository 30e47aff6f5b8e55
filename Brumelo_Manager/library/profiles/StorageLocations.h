#pragma once

#include "base/Path.h"
#include "library/LibraryProfile.h"
#include "platform/host/UserDefaults.h"
#include "platform/volumes/FileSystemIdentity.h"

/// Where profiles and archives lie. Nothing here creates anything; usable from any thread.
namespace brumelo {

/// The profile to open at the next start.
inline const Setting<QString> storedActiveProfileID{"library.activeProfileID"};

/// The places that the user chose for all profiles and for all archives; nothing for the default.
std::optional<Path> profileStorageBaseURL();
std::optional<Path> unassignedStorageBaseURL();

/// Both flush the setting, and throw when they cannot.
void setProfileStorageBaseURL(const std::optional<Path> &base);
void setUnassignedStorageBaseURL(const std::optional<Path> &base);

/// Whether an archive base is set and its store is not there, as when its drive is unplugged: what is
/// left of a mount point holds no store. Only a storage move makes a store below a base.
bool isArchiveBaseMissing();

/// Throws `profileStorageUnavailable` when the profile's folder belongs to a store below a base, and that
/// store is not there. The default store is made when it is needed.
void requireProfileStore(const LibraryProfile &profile);

/// Throws `storageMigrationDestinationUnavailable` unless the place that the user chose for a store is
/// still there, on the file system that held it then.
void requireDestinationBase(const std::optional<ChosenFolder> &base);
/// The same once a move has begun to write there: `storageMigrationDestinationLost`, which names the place.
void requireDestinationRemains(const std::optional<ChosenFolder> &base);
std::optional<Path> pathOf(const std::optional<ChosenFolder> &base);

/// The folder with profiles.json and the profiles' folders.
Path profilesRootURL(const std::optional<Path> &base);

/// The profile's own folder, and "Card Contents" in it.
Path profileFolderURL(const LibraryProfile &profile);
Path profileContentURL(const LibraryProfile &profile);

/// The folder below an archive base that holds the archives of all profiles.
Path archivesRootURL(const Path &base);
Path archiveURL(const LibraryProfile &profile, const std::optional<Path> &base);

/// Where the profile index, these profiles and the archives lie: no card that holds one of them may be
/// synced or erased, and no folder that holds one may go to the Trash.
Paths storeLocations(const LibraryProfiles &profiles);

/// Renames archive folders that carry a former name, and gives a warning for each that stays.
QStringList migrateLegacyArchiveFolders(const LibraryProfiles &profiles);

/// Both resolve links. The second tells whether either place holds the other.
bool isSameStorageLocation(const std::optional<Path> &a, const std::optional<Path> &b);
bool isSameOrInside(const Path &a, const Path &b);

} // namespace brumelo
