/*
 * Moves one profile or all of them into another base folder. The plan functions only check and
 * describe, and each move runs its plan again before it touches the disk. The copy grows in a
 * staging folder beside the destination, is switched into place, and then the library's settings
 * follow. Up to `commit()` an exception lets the destructor of `Switchover` restore the folders;
 * after it, the settings have to be set back by hand. The old folders go to the Trash only once
 * the copies were seen at the destination.
 */
#include "base/Async.h"
#include "base/Uuid.h"
#include "library/profiles/MoveCopies.h"
#include "library/profiles/StoreLeftovers.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "sync/SyncWork.h"
#include "sync/storage/MigrationChecks.h"
#include "sync/storage/MigrationCopies.h"
#include "sync/storage/Moves.h"
#include "sync/storage/Switchover.h"

#include <algorithm>

namespace brumelo {

namespace {

Path currentProfilesRoot()
{
    return standardized(profilesRootURL(profileStorageBaseURL()));
}

LibraryProfile storedBelow(LibraryProfile profile, const std::optional<Path> &base)
{
    // The record gets the resolved path, so a link that is later changed does not redirect the
    // profile.
    profile.customStorageBasePath = base ? std::optional(toText(resolved(*base))) : std::nullopt;
    return profile;
}

} // namespace

MovePlan planProfileMove(const LibraryModel &library, const QUuid &id,
                         const std::optional<ChosenFolder> &base)
{
    library.requireProfileStorage();
    const LibraryProfile profile = library.requiredProfile(id);
    // Asks for the content file and not just the folder, since an empty folder left at a mount
    // point must not pass for the profile.
    if (!itemExists(profileContentURL(profile)))
        throw LibraryError(LibraryError::storageMigrationSourceUnavailable, profile.name);
    requireDestinationBase(base);

    const Path currentFolder = standardized(profileFolderURL(profile));
    const Path newFolder = profileDirectoryURL(id, pathOf(base));
    validateProfileMove(newFolder, profile, library.profiles());
    return {{currentFolder}, toText(currentFolder), toText(newFolder)};
}

Task<StorageMigrationNote> migrateProfile(LibraryModel &library, QUuid id, std::optional<ChosenFolder> base,
                                          std::stop_token stop)
{
    const Path currentFolder = planProfileMove(library, id, base).sources.front();
    const Path newFolder = profileDirectoryURL(id, pathOf(base));
    // Leaves before any folder is made or the library is locked.
    if (isSameStorageLocation(currentFolder, newFolder))
        co_return std::nullopt;
    // The switchover gets these because the parent of each made folder has to be flushed along
    // with the renames.
    const Paths madeFolders = createDirectories(newFolder.parent_path());

    const auto access = co_await beginExclusiveAccess(library, "Bereite Profilumzug vor…");
    // The wait for access gave the drive time to go, so the earlier check no longer counts.
    requireDestinationBase(base);
    const Path staging =
        workingPath(newFolder.parent_path(), ".brumelo-profile-migration-" + uuidText(id) + "-");
    const RecordedMoveCopy recorded(staging, base);
    co_await withProgress(library, [=](const ProgressSink &progress) {
        copyingTo(base, [&] { stageTrees({{currentFolder, staging}}, progress, stop); });
    });

    Switchover switchover(staging, newFolder, ".brumelo-profile-previous-", base, madeFolders);
    // Has to come before `putIntoPlace`, which writes the originals into the record.
    switchover.setOriginals({currentFolder});
    // A drive that went during the copy leaves a mount point, where the copy may have ended.
    putIntoPlace(switchover, base);
    // Read after the copy, so that the update builds on the profile's present record. It also
    // serves to go back if the drive is lost.
    const LibraryProfile before = library.requiredProfile(id);
    library.updateProfile(storedBelow(before, pathOf(base)));
    // Comes after the update: if that throws, the destructor still takes the copy out and puts
    // back the folder that was set aside.
    switchover.commit();

    if (library.activeProfileID() == id)
        library.selectProfile(id);
    library.refreshArchiveNameWarning();

    // Only the file name is taken from the former record; its folder is still the old one.
    if (!copiesRemain(base, {newFolder / profileContentURL(before).filename()})) {
        // After `commit()` the destructor does nothing, so the former record is restored here. The
        // original folder has not been touched yet and can be opened again.
        library.updateProfile(before);
        if (library.activeProfileID() == id)
            library.selectProfile(id);
        // The switch's record takes the copy away when the drive is back, and brings back what it set aside.
        throw lostDestination(base, newFolder);
    }
    OldCopies oldCopies;
    // A folder that cannot go to the Trash becomes a note and no error, because the move itself
    // has succeeded.
    oldCopies.trash(currentFolder, "Bisheriger Profilordner: ");
    oldCopies.trash(switchover.previous(), "Leerer Zielordner: ");
    // Drops the record last, so that a move cut short during the cleanup can still be traced by
    // the next start.
    switchover.finish();
    co_return oldCopies.summary(
        "Das Profil ist am neuen Ort aktiv. Einige alte Ordner liegen noch am bisherigen Ort: %1");
}

MovePlan planAllProfilesMove(const LibraryModel &library, const std::optional<ChosenFolder> &base)
{
    library.requireProfileStorage();
    requireDestinationBase(base);
    const Path currentRoot = currentProfilesRoot();
    const Path newRoot = standardized(profilesRootURL(pathOf(base)));
    validateProfileStorageMove(newRoot, currentRoot, library.profiles());
    // The description names just the current root, while the sources can also include profile
    // folders elsewhere.
    return {existingProfileSourceRoots(library.profiles(), currentRoot), toText(currentRoot),
            toText(newRoot)};
}

Task<StorageMigrationNote> migrateAllProfiles(LibraryModel &library, std::optional<ChosenFolder> base,
                                              std::stop_token stop)
{
    Paths sources = planAllProfilesMove(library, base).sources;
    const Path currentRoot = currentProfilesRoot();
    const Path newRoot = standardized(profilesRootURL(pathOf(base)));
    const auto isGathered = [&](const Path &source) { return liesIn(source, currentRoot); };
    // An unchanged root alone is no reason to stop: with the root `/a/P` and one profile in
    // `/b/x`, the move still runs and gathers that profile into `/a/P`.
    if (isSameStorageLocation(currentRoot, newRoot) && std::ranges::all_of(sources, isGathered))
        co_return std::nullopt;
    const Paths madeFolders = createDirectories(newRoot.parent_path());

    const auto access = co_await beginExclusiveAccess(library, "Bereite Profilumzug vor…");
    // What an earlier move that was cut short left there would go to the Trash with the destination.
    co_await inBackground([newRoot] { removeStoreLeftovers({newRoot}); });
    // Profiles may have come or gone during the wait.
    sources = planAllProfilesMove(library, base).sources;
    // Taken together with the renewed sources, so that the copy, the new index and a possible way
    // back all rest on the same list.
    const LibraryProfiles profiles = library.profiles();
    LibraryProfiles newRecords;
    for (const LibraryProfile &profile : profiles)
        newRecords.push_back(storedBelow(profile, pathOf(base)));
    const Path staging = workingPath(newRoot.parent_path(), ".brumelo-profiles-migration-");
    const RecordedMoveCopy recorded(staging, base);
    co_await withProgress(library, [=](const ProgressSink &progress) {
        copyingTo(base, [&] { stageProfiles(staging, currentRoot, profiles, newRecords, progress, stop); });
    });

    Switchover switchover(staging, newRoot, ".brumelo-profiles-previous-", base, madeFolders);
    // What lies in the new root must not be trashed by its path, since the copy is there now. If
    // `/a/P` stays the root and the sources are `/a/P` and `/b/x`, only `/b/x` is an original; the
    // old `/a/P` was set aside and goes as `previous()`.
    Paths originals;
    std::ranges::copy_if(sources, std::back_inserter(originals),
                         [&](const Path &source) { return !liesIn(source, newRoot); });
    switchover.setOriginals(originals);
    putIntoPlace(switchover, base);
    // Read before the setting is overwritten, for the way back.
    const auto formerBase = profileStorageBaseURL();
    setProfileStorageBaseURL(pathOf(base));
    switchover.commit();

    // Serves both ways: with the new records after the switch, and with the former ones if the
    // drive is lost. The base has to be set before each call, so that records and root belong
    // together.
    const auto reopen = [&](const LibraryProfiles &records) {
        library.setProfiles(records);
        library.setProfileStorageError(std::nullopt);
        library.refreshArchiveNameWarning();
        if (const auto activeID = library.activeProfileID())
            library.selectProfile(*activeID);
    };
    reopen(newRecords);

    // The index and each profile's content file must be there; a single missing one keeps the
    // originals out of the Trash.
    Paths copies{newRoot / "profiles.json"};
    for (const LibraryProfile &record : newRecords)
        copies.push_back(newRoot / uuidText(record.id) / profileContentURL(record).filename());
    if (!copiesRemain(base, copies)) {
        setProfileStorageBaseURL(formerBase);
        reopen(profiles);
        throw lostDestination(base, newRoot);
    }
    OldCopies oldCopies;
    for (const Path &original : originals)
        oldCopies.trash(original);
    oldCopies.trash(switchover.previous(), "Alte Kopie am Zielort: ");
    switchover.finish();
    co_return oldCopies.summary(
        "Die neue Bibliothek ist aktiv. Einige alte Kopien liegen noch am bisherigen Ort: %1");
}

} // namespace brumelo
