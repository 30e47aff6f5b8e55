/*
 * Works out where profiles and archives lie, from two stored bases and each profile's own optional
 * one. The path functions build on one another, from root to profile folder to contents or
 * archive, and do not look at the disk; the check functions do, and throw when a chosen place is
 * not there. Since the bases are read from the settings at each call, a changed setting shows in
 * the next path asked for.
 */
#include "library/profiles/StorageLocations.h"

#include "base/Uuid.h"
#include "library/LibraryError.h"
#include "library/transfer/LegacyArchiveFolders.h"
#include "platform/files/FileInfo.h"
#include "platform/host/Locations.h"

namespace brumelo {

namespace {

const Setting<QString> profileStorageBasePath{"library.profileStorageBasePath"};
const Setting<QString> unassignedStorageBasePath{"library.unassignedStorageBasePath"};

std::optional<Path> storedPlace(const Setting<QString> &setting)
{
    const QString path = setting.get();
    // An empty text counts as no choice, just like a setting that was removed.
    return path.isEmpty() ? std::nullopt : std::optional(toPath(path));
}

} // namespace

std::optional<Path> profileStorageBaseURL()
{
    return storedPlace(profileStorageBasePath);
}

std::optional<Path> unassignedStorageBaseURL()
{
    return storedPlace(unassignedStorageBasePath);
}

void setProfileStorageBaseURL(const std::optional<Path> &base)
{
    if (base)
        profileStorageBasePath.set(toText(standardized(*base)));
    else
        profileStorageBasePath.remove();
}

void setUnassignedStorageBaseURL(const std::optional<Path> &base)
{
    if (base)
        unassignedStorageBasePath.set(toText(resolved(*base)));
    else
        unassignedStorageBasePath.remove();
}

bool isArchiveBaseMissing()
{
    const auto base = unassignedStorageBaseURL();
    // Without a base the answer is false, since archives then lie in the profiles' own folders.
    return base && !isDirectory(archivesRootURL(*base));
}

void requireProfileStore(const LibraryProfile &profile)
{
    // The profile's own base counts as much as the shared one. The parent of the profile's folder
    // is the profiles root, so a profile whose own folder does not exist yet still passes.
    const bool isBelowBase = profile.customStorageBasePath || profileStorageBaseURL();
    if (isBelowBase && !isDirectory(profileFolderURL(profile).parent_path()))
        throw LibraryError(LibraryError::profileStorageUnavailable);
}

void requireDestinationBase(const std::optional<ChosenFolder> &base)
{
    // No base means the default place, which needs no check.
    if (base && !base->isThere())
        throw LibraryError(LibraryError::storageMigrationDestinationUnavailable);
}

void requireDestinationRemains(const std::optional<ChosenFolder> &base)
{
    if (base && !base->isThere())
        throw LibraryError(LibraryError::storageMigrationDestinationLost, toText(base->path));
}

std::optional<Path> pathOf(const std::optional<ChosenFolder> &base)
{
    return base ? std::optional(base->path) : std::nullopt;
}

Path profilesRootURL(const std::optional<Path> &base)
{
    return base ? *base / "Brumelo Manager Profiles" : applicationSupportFolder() / "Profiles";
}

Path profileFolderURL(const LibraryProfile &profile)
{
    // The profile's own base wins over the shared one. With an own base /a and a shared base /b,
    // the folder is /a/Brumelo Manager Profiles/ followed by the id.
    const auto &ownBase = profile.customStorageBasePath;
    return profilesRootURL(ownBase ? toPath(*ownBase) : profileStorageBaseURL()) / uuidText(profile.id);
}

Path profileContentURL(const LibraryProfile &profile)
{
    return profileFolderURL(profile) / "Card Contents";
}

Path archivesRootURL(const Path &base)
{
    return base / "Brumelo Manager Archiv";
}

Path archiveURL(const LibraryProfile &profile, const std::optional<Path> &base)
{
    return base ? archivesRootURL(*base) / uuidText(profile.id) : profileFolderURL(profile) / "Archiv";
}

Paths storeLocations(const LibraryProfiles &profiles)
{
    // The profile folders are listed besides the shared root because a profile with its own base
    // lies outside it. Archives need an entry of their own only when a base is set; otherwise they
    // lie inside the profile folders.
    Paths stores{profilesRootURL(profileStorageBaseURL())};
    std::ranges::transform(profiles, std::back_inserter(stores), profileFolderURL);
    if (const auto base = unassignedStorageBaseURL())
        stores.push_back(archivesRootURL(*base));
    return stores;
}

QStringList migrateLegacyArchiveFolders(const LibraryProfiles &profiles)
{
    // With a base there is one shared folder to rename; without one, each profile has its own. The
    // two cases exclude each other, so former folders inside the profiles are left alone while a
    // base is set.
    if (const auto base = unassignedStorageBaseURL())
        return renameLegacyArchiveFolders(
            {{*base / "Brumelo Manager Unassigned Media", archivesRootURL(*base)}});

    std::vector<FolderRename> pairs;
    for (const LibraryProfile &profile : profiles)
        pairs.push_back({profileFolderURL(profile) / "Unassigned", archiveURL(profile, std::nullopt)});
    return renameLegacyArchiveFolders(pairs);
}

bool isSameStorageLocation(const std::optional<Path> &a, const std::optional<Path> &b)
{
    // Two unset places count as the same, and a set one never equals an unset one.
    return a && b ? resolved(*a) == resolved(*b) : !a && !b;
}

bool isSameOrInside(const Path &a, const Path &b)
{
    const Path first = resolved(a);
    const Path second = resolved(b);
    // Tested in both directions: /a and /a/b give true in either order, while /a/b and /a/c give
    // false.
    return isWithin(first, second) || isWithin(second, first);
}

} // namespace brumelo
