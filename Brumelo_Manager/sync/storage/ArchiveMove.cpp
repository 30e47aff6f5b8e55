/*
 * Moves the archives below a chosen base or back into the folders of their profiles.
 * migrateArchive plans the move, copies into staging folders beside the destinations and lets
 * switchTo put these into place together with the new setting. It then reloads the library, and
 * only when the new copies are still there does trashOldArchives deal with the old ones. Until
 * that last step the old archives remain the way back.
 */
#include "base/Text.h"
#include "base/Uuid.h"
#include "library/files/Attempt.h"
#include "library/profiles/MoveCopies.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "sync/SyncWork.h"
#include "sync/storage/MigrationChecks.h"
#include "sync/storage/MigrationCopies.h"
#include "sync/storage/Moves.h"
#include "sync/storage/Switchover.h"

#include <algorithm>
#include <list>

namespace brumelo {

namespace {

/// A verified copy and the place where it belongs.
struct StagedArchive
{
    Path staging;
    Path destination;
};

using StagedArchives = std::vector<StagedArchive>;

// Staging shares the parent folder of its destination, so the finished copy has to change only its
// name there.
StagedArchive stagingFor(const Path &destination)
{
    return {workingPath(destination.parent_path(), ".brumelo-unassigned-migration-"), destination};
}

QString placeText(const std::optional<Path> &base, const QString &defaultText)
{
    return base ? formatted("Brumelo Manager Archiv · %1", *base) : defaultText;
}

void requireNoNameConflict(const LibraryModel &library)
{
    if (library.archivePathMigrationWarning())
        throw LibraryError(LibraryError::archiveNameMigrationConflict);
}

// Below a base all archives share one root, so a single staging folder covers every profile.
StagedArchives stageBelowBase(const StagedArchive &staged, const std::optional<Path> &currentBase,
                              const LibraryProfiles &profiles, const ProgressSink &progress,
                              const std::stop_token &stop)
{
    stageArchives(staged.staging, currentBase, profiles, progress, stop);
    return {staged};
}

StagedArchives stageInProfileFolders(const Path &currentBase, const LibraryProfiles &profiles,
                                     const ProgressSink &progress, const std::stop_token &stop)
{
    StagedArchives staged;
    std::vector<StagedCopy> copies;
    for (const LibraryProfile &profile : profiles) {
        // A profile without an archive gets neither a copy nor a switchover: of three profiles
        // with two archives, two entries result. Both vectors grow in the same step.
        if (const Path archive = archiveURL(profile, currentBase); targetInfo(archive))
            copies.push_back(
                {archive, staged.emplace_back(stagingFor(archiveURL(profile, std::nullopt))).staging});
    }
    stageTrees(copies, progress, stop);
    return staged;
}

/// All or nothing, the setting included.
void switchTo(const StagedArchives &staged, const std::optional<ChosenFolder> &base)
{
    // A list builds each Switchover in place and never moves it, as a growing vector would.
    std::list<Switchover> switchovers;
    for (const auto &[staging, destination] : staged)
        switchovers.emplace_back(staging, destination, ".brumelo-unassigned-previous-", base);
    for (Switchover &switchover : switchovers) {
        // The destination was looked at before the copying, which may have taken long, so it is
        // looked at again just before it is replaced.
        copyingTo(base, [&] { requireNoEntries(switchover.destination()); });
        putIntoPlace(switchover, base);
    }
    // The setting changes when every folder is in place and before the first commit, so an
    // exception up to this point leaves all switchovers uncommitted.
    setUnassignedStorageBaseURL(pathOf(base));
    for (Switchover &switchover : switchovers) {
        switchover.commit();
        removeIfEmpty(switchover.previous());
        switchover.finish();
    }
}

/// Whether the old root may hold something that belongs to no profile, and so was not copied.
bool mayHoldExtras(const Path &root, const LibraryProfiles &profiles)
{
    const auto isExtra = [&](const DirectoryEntry &entry) {
        const auto isOwner = [&](const LibraryProfile &profile) {
            // Below a base an archive folder bears its profile's id as its name, so any other name
            // counts as extra unless it is system metadata.
            return uuidText(profile.id) == entry.name;
        };
        return !isSystemMetadata(entry.name) && std::ranges::none_of(profiles, isOwner);
    };
    try {
        return std::ranges::any_of(listDirectory(root), isExtra);
    } catch (const FileError &error) {
        // A missing root holds nothing. One that cannot be listed for another reason counts as
        // holding extras, so it is not trashed as a whole.
        return !error.isNotFound();
    }
}

StorageMigrationNote trashOldArchives(const std::optional<Path> &oldBase, const std::optional<Path> &newBase,
                                      const LibraryProfiles &profiles)
{
    OldCopies oldCopies;
    const bool leavesExtras = !newBase && mayHoldExtras(archivesRootURL(oldBase.value()), profiles);
    // The old root goes in one piece only when no extras are suspected. With two profile folders
    // and a stray "notes.txt" in it, a move back into the profiles trashes the two folders one by
    // one and leaves the root with the file. Without an old base, the archives in the profile
    // folders are trashed singly as well.
    if (oldBase && !leavesExtras) {
        oldCopies.trash(archivesRootURL(*oldBase), "Altes Archiv: ");
    } else {
        for (const LibraryProfile &profile : profiles)
            oldCopies.trash(archiveURL(profile, oldBase));
    }
    if (leavesExtras)
        oldCopies.addNote("Zusätzliche Einträge im alten Archiv wurden zur Sicherheit dort belassen.");
    return oldCopies.summary(
        "Das neue Archiv ist aktiv. Einige alte Kopien liegen noch am bisherigen Ort: %1");
}

} // namespace

MovePlan planArchiveMove(const LibraryModel &library, const std::optional<ChosenFolder> &chosen)
{
    const auto base = pathOf(chosen);
    requireNoNameConflict(library);
    library.requireProfileStorage();
    if (isArchiveBaseMissing())
        throw LibraryError(LibraryError::unassignedStorageUnavailable);
    requireDestinationBase(chosen);

    // An archive in a profile's folder can be neither read nor written while that drive is away.
    const auto currentBase = unassignedStorageBaseURL();
    // A move between two bases does not touch the profile folders, so they are required only when
    // one end of the move lies in them.
    if (!currentBase || !base)
        requireProfileFolders(library.profiles());

    // Only existing folders are listed, so the sources may be empty when nothing has been archived
    // yet.
    const Paths sources = archiveFolderLocations(library.profiles(), currentBase);
    validateArchiveMove(base, sources, library.profiles());
    return {sources, placeText(currentBase, "Archiv im jeweiligen Profilordner"),
            placeText(base, "Standardort innerhalb jedes Profilordners")};
}

// The choice and the stop token are taken by value, because the coroutine needs them after it has
// been suspended. The library is only referenced and has to outlive the task.
Task<StorageMigrationNote> migrateArchive(LibraryModel &library, std::optional<ChosenFolder> chosen,
                                          std::stop_token stop)
{
    requireNoNameConflict(library);
    const auto currentBase = unassignedStorageBaseURL();
    const auto base = pathOf(chosen);
    if (isSameStorageLocation(currentBase, base))
        co_return std::nullopt;
    // Planning before the wait lets a hopeless move fail without asking for exclusive access.
    planArchiveMove(library, chosen);

    const auto access = co_await beginExclusiveAccess(library, "Bereite Archivumzug vor…");
    // The wait can be long, and an archive whose drive has left meanwhile would count as empty.
    planArchiveMove(library, chosen);
    // Taken after the wait, so that copying and trashing work on the same list of profiles.
    const LibraryProfiles profiles = library.profiles();
    // Below a base the copy lies where no start would look for it.
    const auto belowBase = base ? std::optional(stagingFor(archivesRootURL(*base))) : std::nullopt;
    // The record has to exist before the copying starts, or an interrupted copy would stay unknown
    // to the next start.
    std::optional<RecordedMoveCopy> recorded;
    if (belowBase)
        recorded.emplace(belowBase->staging, chosen);
    const StagedArchives staged = co_await withProgress(library, [=](const ProgressSink &progress) {
        return copyingTo(chosen, [&] {
            // Without a new base there must be a current one, since equal places have returned
            // early; value() relies on that.
            return belowBase ? stageBelowBase(*belowBase, currentBase, profiles, progress, stop)
                             : stageInProfileFolders(currentBase.value(), profiles, progress, stop);
        });
    });
    switchTo(staged, chosen);

    // Runs after the switch, and once more if the setting has to go back, so that the library
    // shows the archives that the setting names.
    const auto reopen = [&] {
        library.refreshArchiveNameWarning();
        library.reload();
        library.setUnassignedStorageError(std::nullopt);
    };
    reopen();
    Paths copies;
    for (const StagedArchive &archive : staged)
        copies.push_back(archive.destination);
    // If the new copies are gone, the old archives are still untouched, so restoring the former
    // setting and reloading is enough to return to them. This has to come before the trashing.
    if (!copiesRemain(chosen, copies)) {
        setUnassignedStorageBaseURL(currentBase);
        reopen();
        if (base)
            attempt([&] { recordMoveCopy(archivesRootURL(*base), chosen); });
        throw lostDestination(chosen, copies.front());
    }
    co_return trashOldArchives(currentBase, base, profiles);
}

} // namespace brumelo
