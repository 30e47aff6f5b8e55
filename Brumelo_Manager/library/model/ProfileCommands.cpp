#include "library/LibraryModel.h"
#include "library/files/Attempt.h"
#include "library/model/Activities.h"
#include "library/profiles/ProfileStore.h"
#include "library/transfer/TreeCopy.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/Trash.h"
#include "platform/volumes/VolumeService.h"

namespace brumelo {

namespace {

QString validProfileName(const QString &name)
{
    if (name.trimmed().isEmpty())
        throw LibraryError(LibraryError::invalidProfileName);
    return name.trimmed();
}

LibraryProfiles without(LibraryProfiles profiles, const QUuid &id)
{
    std::erase_if(profiles, [&](const LibraryProfile &profile) { return profile.id == id; });
    return profiles;
}

void createEmptyLayout(const Path &contents)
{
    createDirectories(contents);
    for (const char *name : systemFolderNames)
        createDirectory(contents / name);
    flushDirectory(contents);
}

/// A pulled card may leave its mount point behind, which would make an empty profile.
std::optional<QString> volumeUUIDOf(const Path &card)
{
    const auto volume = volumeService().volumeAt(card);
    if (!volume)
        throw LibraryError(LibraryError::invalidSyncTarget);
    return volume->uuid;
}

/// A new profile goes into a store that is there, or founds one in the place that the user chose.
void requirePlaceFor(const LibraryProfile &profile, const std::optional<ChosenFolder> &chosenBase)
{
    if (chosenBase)
        requireDestinationBase(chosenBase);
    else
        requireProfileStore(profile);
}

/// Runs `fill`, which writes the new profile's folder. A drive that goes meanwhile makes it fail on a
/// path that names the profile's id, or lets it end on the mount point that it leaves: either way it
/// is reported as gone, by the folder that it held.
template <typename Fill>
auto filling(const LibraryProfile &profile, const std::optional<ChosenFolder> &chosenBase, const Fill &fill)
{
    const auto requirePlace = [&] {
        try {
            requirePlaceFor(profile, chosenBase);
        } catch (const LibraryError &) {
            const Path store = profileFolderURL(profile).parent_path();
            throw LibraryError(LibraryError::profileDestinationLost,
                               toText(chosenBase ? chosenBase->path : store.parent_path()));
        }
    };
    try {
        auto result = fill();
        requirePlace();
        return result;
    } catch (const std::exception &) {
        requirePlace();
        throw;
    }
}

/// The profile's own folder, and its folder in the common archive.
Paths foldersOf(const LibraryProfile &profile)
{
    Paths folders{profileFolderURL(profile)};
    if (const auto base = unassignedStorageBaseURL())
        folders.push_back(archiveURL(profile, base));
    return folders;
}

/// Whether a store that the user placed inside the profile's folders would go to the Trash with them.
bool holdsOtherStores(const LibraryProfile &profile, const LibraryProfiles &all)
{
    const Paths stores = storeLocations(without(all, profile.id));
    return std::ranges::any_of(foldersOf(profile), [&](const Path &folder) {
        return std::ranges::any_of(
            stores, [&](const Path &store) { return isWithin(resolved(store), resolved(folder)); });
    });
}

/// Takes the profile out of the index and moves its folders to the Trash: all of that, or nothing.
void discardProfile(const LibraryProfile &profile, const LibraryProfiles &all)
{
    const Paths folders = foldersOf(profile);
    std::vector<TrashedItem> trashed;
    try {
        // The flush of its folder can fail after the new index is in place.
        saveProfiles(without(all, profile.id));
        Changes changes;
        for (const Path &folder : folders) {
            if (fileInfo(folder))
                changes.folders(changedFolders(trashed.emplace_back(moveToTrash(folder))));
        }
        changes.flush();
    } catch (const std::exception &) {
        attempt([&] { saveProfiles(all); });
        for (auto item = trashed.rbegin(); item != trashed.rend(); ++item)
            attempt([&] { putBack(*item); });
        throw;
    }
}

} // namespace

void LibraryModel::storeProfiles(LibraryProfiles profiles)
{
    requireProfileStorage();
    profiles = sortedByName(std::move(profiles));
    try {
        saveProfiles(profiles);
    } catch (const std::exception &) {
        // The flush of its folder can fail after the new index is in place. Its caller undoes its
        // own steps now, such as making a profile's folder, so the index must name what it names.
        attempt([&] { saveProfiles(this->profiles()); });
        throw;
    }
    setProfiles(std::move(profiles));
}

void LibraryModel::updateProfile(const LibraryProfile &changed)
{
    LibraryProfiles all = profiles();
    std::ranges::replace(all, requiredProfile(changed.id), changed);
    storeProfiles(std::move(all));
}

Task<> LibraryModel::createProfile(QString name, std::optional<Path> source,
                                   std::optional<ChosenFolder> storageBase, std::stop_token stop)
{
    LibraryProfile created{.id = QUuid::createUuid(),
                           .name = validProfileName(name),
                           .createdAt = QDateTime::currentDateTimeUtc()};
    if (storageBase)
        created.customStorageBasePath = toText(standardized(storageBase->path));
    requireProfileStorage();
    requireNotSyncing();

    const SyncGuard syncing = source ? beginSync("Kopiere SD-Karteninhalt…") : nullptr;
    if (!source)
        setSyncProgress("Erstelle leere Bibliothek…");
    const auto clearProgress = onExit(this, [this] {
        if (!isSyncing())
            setSyncProgress({});
    });

    const auto turn = co_await m_queue.enter();
    const Path contents = profileContentURL(created);
    std::exception_ptr failure;
    try {
        created.boundVolumeUUID = co_await inBackground([=, progress = syncProgressReporter()] {
            requirePlaceFor(created, storageBase);
            return filling(created, storageBase, [&] {
                std::optional<QString> bound;
                if (source) {
                    bound = volumeUUIDOf(*source);
                    copyTreeIntoDirectory(*source, contents, progress, stop);
                } else {
                    createEmptyLayout(contents);
                }
                return bound;
            });
        });
        LibraryProfiles all = profiles();
        all.push_back(created);
        storeProfiles(std::move(all));
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await inBackground([=] {
            removeQuietly(contents.parent_path());
            // A store that this began in the chosen place.
            if (storageBase)
                removeIfEmpty(contents.parent_path().parent_path());
        });
        std::rethrow_exception(failure);
    }
    selectProfile(created.id);
}

Task<> LibraryModel::renameProfile(QUuid id, QString name)
{
    name = validProfileName(name);
    const auto turn = co_await m_queue.enter();
    LibraryProfile renamed = requiredProfile(id);
    renamed.name = name;
    updateProfile(renamed);
}

Task<> LibraryModel::deleteProfile(QUuid id)
{
    requireNotSyncing();
    const auto turn = co_await m_queue.enter();
    const LibraryProfile deleted = requiredProfile(id);
    const ActivityGuard doing = beginActivity(activities::deletingProfile(deleted.name));
    if (isArchiveBaseMissing())
        throw LibraryError(LibraryError::unassignedStorageUnavailable);
    if (holdsOtherStores(deleted, profiles()))
        throw LibraryError(LibraryError::profileHoldsOtherStores);

    if (activeProfileID() == id) {
        Paths tracks;
        forEachTrack(contents(), [&](const MusicTrack &track) { tracks.push_back(track.url); });
        emit aboutToMoveTracks(tracks);
    }
    co_await inBackground([deleted, all = profiles()] { discardProfile(deleted, all); });

    if (activeProfileID() == id) {
        storedActiveProfileID.forget();
        close();
    }
    setProfiles(without(profiles(), id));
}

} // namespace brumelo
