/*
 * Runs the commands that compare a profile with a card, make the card equal to it, or copy files
 * back from it. Each takes exclusive access first and keeps it in a local until the coroutine
 * ends. Only then does it read the profile and the store locations, so that earlier changes are
 * included, and it hands copies of them to the background work. The card is checked there, by
 * mount point and UUID, while binding the profile and reloading the library happen between and
 * after those steps.
 */
#include "sync/card/CardSync.h"

#include "platform/volumes/VolumeService.h"
#include "sync/SyncWork.h"
#include "sync/card/SyncComparison.h"
#include "sync/card/SyncTransfer.h"

#include <algorithm>

namespace brumelo {

namespace {

/// A mount point can outlive its card as an empty folder, so it is not enough that the folder exists.
Volume mountedCard(const Path &url, const Paths &stores)
{
    const auto volume = volumeService().volumeAt(url);
    // Also refuses a volume that holds a profile store: with a store in /media/x/Lib, /media/x
    // cannot be the card.
    if (!volume || std::ranges::any_of(stores, [&](const Path &store) { return isSameOrInside(store, url); }))
        throw LibraryError(LibraryError::invalidSyncTarget);
    return *volume;
}

void requirePreviewedCard(const LibrarySyncPreview &preview, const Paths &stores)
{
    // Two missing UUIDs compare equal, so a card without one is matched by its mount point.
    if (mountedCard(preview.targetURL, stores).uuid != preview.targetUUID)
        throw LibraryError(LibraryError::syncTargetChanged);
}

void bindToCard(LibraryModel &library, const LibrarySyncPreview &preview)
{
    LibraryProfile profile = library.requiredProfile(preview.profileID);
    // Without a UUID there is nothing to bind to, and an unchanged binding needs no saving.
    if (!preview.targetUUID || profile.boundVolumeUUID == preview.targetUUID)
        return;
    // The profile is read afresh, so one that was bound to another card after the preview stops
    // here, unless the preview already announced a rebinding.
    if (profile.boundVolumeUUID && !preview.requiresRebinding)
        throw LibraryError(LibraryError::profileBoundToDifferentVolume);
    profile.boundVolumeUUID = preview.targetUUID;
    library.updateProfile(profile);
}

void reloadIfOpen(LibraryModel &library, const QUuid &profileID)
{
    if (library.activeProfileID() == profileID)
        library.reload();
}

} // namespace

Task<LibrarySyncPreview> previewSync(LibraryModel &library, QUuid profileID, BrumeloMountedVolume volume,
                                     std::stop_token stop)
{
    const auto access = co_await beginExclusiveAccess(library, "Vergleiche lokale Bibliothek und SD-Karte…");
    const LibraryProfile profile = library.requiredProfile(profileID);
    const Paths stores = storeLocations(library.profiles());
    co_return co_await withProgress(library, [=](const ProgressSink &progress) {
        mountedCard(volume.url, stores);
        return computeSyncPreview(profile, volume, progress, stop);
    });
}

Task<> applySync(LibraryModel &library, LibrarySyncPreview preview, std::stop_token stop)
{
    const auto access = co_await beginExclusiveAccess(library, "Synchronisiere…");
    const Path contentURL = profileContentURL(library.requiredProfile(preview.profileID));
    const Paths stores = storeLocations(library.profiles());
    co_await inBackground([=] { requirePreviewedCard(preview, stores); });
    // Comes after the check, so that a wrong card does not change the profile, and before the
    // first write to the card. The binding stays even if the sync then fails.
    bindToCard(library, preview);

    co_await withProgress(library, [=](const ProgressSink &progress) {
        // Saving the binding took time, and so does the sync: the card has to be there throughout.
        requirePreviewedCard(preview, stores);
        performSync(preview, contentURL, progress, stop);
        // A card pulled or swapped during the transfer makes the command fail here instead of
        // reporting success.
        requirePreviewedCard(preview, stores);
    });
    reloadIfOpen(library, preview.profileID);
}

Task<int> recoverMissingLocalFiles(LibraryModel &library, LibrarySyncPreview preview, std::stop_token stop)
{
    // Has to come before the next line, which itself marks the library as syncing.
    library.requireNotSyncing();
    const auto access = co_await beginExclusiveAccess(library, "Ergänze fehlende lokale Dateien…");
    const LibraryProfile profile = library.requiredProfile(preview.profileID);
    const Paths stores = storeLocations(library.profiles());
    const int addedCount = co_await withProgress(library, [=](const ProgressSink &progress) {
        // Files are about to be added to the profile, so its store is checked as well as the card.
        requireProfileStore(profile);
        requirePreviewedCard(preview, stores);
        // Another card in the same reader has the device of the previewed one.
        return performRecovery(preview, profileContentURL(profile), progress, stop,
                               [&] { requirePreviewedCard(preview, stores); });
    });
    // Reached only after success; an exception from the work above skips the reload.
    reloadIfOpen(library, preview.profileID);
    co_return addedCount;
}

} // namespace brumelo
