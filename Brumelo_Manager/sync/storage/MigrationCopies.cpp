/*
 * Fills staging folders with copies that are compared with their sources, and tells a failed
 * switch from a drive that has gone. Each staging function holds its new folders as
 * `TemporaryItem` and calls `keep()` only as its last step, so an error or a stop on the way
 * leaves none behind. A move stages first, then calls `putIntoPlace`, and asks `copiesRemain`
 * before the old data may go.
 */
#include "sync/storage/MigrationCopies.h"

#include "base/Uuid.h"
#include "library/LibraryError.h"
#include "library/profiles/ProfileStore.h"
#include "library/profiles/StorageLocations.h"
#include "library/transfer/TreeCopy.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "sync/storage/MigrationChecks.h"
#include "sync/storage/StorageMigrationSupport.h"

#include <algorithm>

namespace brumelo {

namespace {

void copyAndVerify(const Path &source, const Path &destination, const ProgressSink &progress,
                   const std::stop_token &stop)
{
    copyTreeIntoDirectory(source, destination, progress, stop);
    StorageMigrationSupport::verifyCopy(source, destination, progress, stop);
}

TemporaryItem createStaging(const Path &staging)
{
    createDirectory(staging);
    return TemporaryItem(staging);
}

} // namespace

// An empty list passes `all_of`, so without copies the base alone decides.
bool copiesRemain(const std::optional<ChosenFolder> &base, const Paths &copies)
{
    return (!base || base->isThere()) && std::ranges::all_of(copies, itemExists);
}

void putIntoPlace(Switchover &switchover, const std::optional<ChosenFolder> &base)
{
    try {
        requireDestinationRemains(base);
        switchover.putIntoPlace();
    } catch (const std::exception &) {
        // With the base still there, or none chosen, the error is the switch's own. It goes on
        // unchanged, and the destructor of the switchover undoes the steps taken.
        if (!base || base->isThere())
            throw;
        // What the switch did there can be undone only once the drive is back, by the next start, which
        // finds it by the switch's record.
        switchover.abandon();
        requireDestinationRemains(base);
    }
}

LibraryError lostDestination(const std::optional<ChosenFolder> &base, const Path &copies)
{
    return LibraryError(LibraryError::storageMigrationDestinationLost, toText(base ? base->path : copies));
}

void stageTrees(const std::vector<StagedCopy> &copies, const ProgressSink &progress,
                const std::stop_token &stop)
{
    // Holds all folders until the last copy is verified: if the second of three fails, the
    // finished first one goes too.
    std::vector<TemporaryItem> begun;
    for (const auto &[source, staging] : copies) {
        begun.push_back(createStaging(staging));
        copyAndVerify(source, staging, progress, stop);
    }
    for (TemporaryItem &folder : begun)
        folder.keep();
}

void stageProfiles(const Path &staging, const Path &currentRoot, const LibraryProfiles &profiles,
                   const LibraryProfiles &newRecords, const ProgressSink &progress,
                   const std::stop_token &stop)
{
    TemporaryItem staged = createStaging(staging);
    // The root has to come first: its verification compares the whole staging folder with it, and
    // a profile added earlier would count as a difference. A root that does not exist yet is
    // passed over.
    if (targetInfo(currentRoot))
        copyAndVerify(currentRoot, staging, progress, stop);

    for (const LibraryProfile &profile : profiles) {
        requireProfileFolders({profile});
        const Path folder = profileFolderURL(profile);
        const Path target = staging / uuidText(profile.id);
        // Came along with the root. With the root `/a/P`, a profile in `/a/P/<id>` is skipped
        // here, while one in `/b/<id>` is copied to `<id>` in staging.
        if (liesIn(folder, currentRoot))
            continue;
        // What the root holds under this id is left over from before the profile moved out.
        if (fileInfo(target))
            removeItem(target);
        copyAndVerify(folder, target, progress, stop);
    }
    for (const LibraryProfile &record : newRecords) {
        if (!itemExists(staging / uuidText(record.id) / profileContentURL(record).filename()))
            throw LibraryError(LibraryError::profileStorageMigrationFailed);
    }
    // Written only after the root's copy was verified, since the new records need not match what
    // the source holds.
    writeProfilesFile(newRecords, staging);
    staged.keep();
}

void stageArchives(const Path &staging, const std::optional<Path> &currentBase,
                   const LibraryProfiles &profiles, const ProgressSink &progress, const std::stop_token &stop)
{
    TemporaryItem staged = createStaging(staging);
    const auto copyIfPresent = [&](const Path &source, const Path &destination) {
        if (targetInfo(source))
            copyAndVerify(source, destination, progress, stop);
    };
    if (currentBase) {
        copyIfPresent(archivesRootURL(*currentBase), staging);
    } else {
        for (const LibraryProfile &profile : profiles) {
            // Without this check, a profile whose drive is away would look like one without an
            // archive and be skipped silently.
            requireProfileFolders({profile});
            copyIfPresent(archiveURL(profile, std::nullopt), staging / uuidText(profile.id));
        }
    }
    staged.keep();
}

} // namespace brumelo
