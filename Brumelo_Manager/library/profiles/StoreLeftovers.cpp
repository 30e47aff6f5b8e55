#include "library/profiles/StoreLeftovers.h"

#include "audiofiles/LocalMetadataStore.h"
#include "library/files/Attempt.h"
#include "library/files/FolderFiles.h"
#include "library/files/Leftovers.h"
#include "library/profiles/ProfileCatalog.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"

#include <QRegularExpression>

#include <set>

namespace brumelo {

namespace {

constexpr auto uuidPattern = "[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}";

/// The staging folder of a move, which holds a copy until it takes its place.
bool isMoveCopy(const QString &name)
{
    static const QRegularExpression pattern(
        QString(R"(^\.brumelo-(profile-migration-%1-|profiles-migration-|unassigned-migration-)%1$)")
            .arg(uuidPattern));
    return pattern.match(name).hasMatch();
}

/// What a move set aside at its destination before the copy took its place.
bool isSetAside(const QString &name)
{
    static const QRegularExpression pattern(
        QString(R"(^\.brumelo-(profile|profiles|unassigned)-previous-%1$)").arg(uuidPattern));
    return pattern.match(name).hasMatch();
}

/// The place of a profiles store whose folder `previous` had been before a move set it aside.
Path storeOf(const Path &previous)
{
    const Path parent = previous.parent_path();
    const Path defaultStore = profilesRootURL(std::nullopt);
    return parent == defaultStore.parent_path() ? defaultStore : profilesRootURL(parent);
}

} // namespace

bool isDisposableStoreLeftover(const DirectoryEntry &entry)
{
    if (WorkingItemClaim::isClaimed(entry.path))
        return false;
    return isMoveCopy(entry.name) || (isWorkingName(entry.name) && entry.name.endsWith(".tmp"))
           || (isSetAside(entry.name) && holdsNoContent(entry.path));
}

Paths storeLeftoverPlaces(const LibraryProfiles &profiles)
{
    const Path defaultStore = profilesRootURL(std::nullopt);
    const Path store = profilesRootURL(profileStorageBaseURL());
    Paths places{defaultStore.parent_path(), defaultStore, store.parent_path(), store};
    if (const auto base = unassignedStorageBaseURL())
        places.push_back(*base);
    for (const LibraryProfile &profile : profiles) {
        const Path folder = profileFolderURL(profile);
        places.insert(places.end(), {folder, folder.parent_path(), folder.parent_path().parent_path(),
                                     LocalMetadataStore::catalogFolderURL(catalogFolders(profile))});
    }
    return places;
}

void removeStoreLeftovers(const Paths &folders) noexcept
{
    const std::set<Path> places(folders.begin(), folders.end());
    const auto entriesOf = [](const Path &folder) {
        std::vector<DirectoryEntry> entries;
        if (isDirectory(folder))
            attempt([&] { entries = listDirectory(folder); });
        return entries;
    };
    // Profiles that had been moved into a store on their own are nowhere else, and their records point
    // there.
    for (const Path &folder : places) {
        for (const DirectoryEntry &entry : entriesOf(folder)) {
            if (entry.name.startsWith(".brumelo-profiles-previous-") && isSetAside(entry.name)
                && !WorkingItemClaim::isClaimed(entry.path)) {
                attempt([&] {
                    if (const Path store = storeOf(entry.path); !fileInfo(store))
                        moveItem(entry.path, store);
                });
            }
        }
    }
    for (const Path &folder : places) {
        for (const DirectoryEntry &entry : entriesOf(folder)) {
            if (isDisposableStoreLeftover(entry))
                attempt([&] { removeItem(entry.path); });
        }
    }
}

} // namespace brumelo
