/*
 * Brings a collection back into the profile's contents as a numbered folder and then sends its
 * source to the Trash. The tracks are first copied into a working folder and checked by digest, so
 * the placing itself consists of renames within one root. As those renames take effect, their
 * inverses are gathered in a rollback, which runs if placing fails. All of this runs inside a
 * journal that lets the catalog records follow the files even after a crash. Once the copies are
 * placed, trouble with the Trash no longer undoes the restore.
 */
#include "library/files/Restoring.h"

#include "base/Text.h"
#include "library/LibraryError.h"
#include "library/files/Attempt.h"
#include "library/files/FolderFiles.h"
#include "library/files/FolderNames.h"
#include "library/files/MoveJournal.h"
#include "library/transfer/FileDigest.h"
#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"
#include "platform/files/Trash.h"

namespace brumelo {

namespace {

/// The steps that undo what has taken effect so far.
class Rollback
{
public:
    // Steps run after the function that added them may have returned, so they must capture by
    // value.
    void add(QString label, std::function<void()> step)
    {
        m_steps.emplace_back(std::move(label), std::move(step));
    }

    /// Runs all steps, the last first, and throws a report on those that failed.
    void run() const
    {
        QStringList report;
        // Later steps hold names that earlier ones need: the restored copy must leave the target
        // before the occupant can return to it. A step that fails does not keep the others from
        // running.
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
            if (const auto failure = attempt(step->second))
                report << step->first + *failure;
        }
        if (!report.isEmpty())
            throw LibraryError(LibraryError::archiveRestoreRollbackFailed, report.join("; "));
    }

private:
    std::vector<std::pair<QString, std::function<void()>>> m_steps;
};

/// Errors name the collection and its tracks, which the user knows, never the working copies.
void stageRestoreCopies(const Path &staging, const Path &collection, const Paths &tracks)
{
    naming(collection, [&] { createDirectory(staging); });
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const Path &track = tracks[index];
        if (const auto info = fileInfo(track); info && info->kind != FileKind::regular)
            throw LibraryError(LibraryError::symbolicLink, fileName(track));
        // Named by position, as in `copiesOf`, so that records and files meet under the same
        // names.
        const Path copy = staging / trackFileName(index);
        naming(track, [&] {
            copyFile(track, copy);
            if (fileDigest(track) != fileDigest(copy))
                throw LibraryError(LibraryError::storageMigrationVerificationFailed);
        });
    }
    // The later flush names only the root, so the entries inside this folder are flushed here.
    naming(collection, [&] { flushDirectory(staging); });
}

void updateNames(const RestoreRequest &request, Rollback &rollback)
{
    const Path root = request.profile.contents;
    const FolderNames former = readFolderNames(root);
    FolderNames names = former;
    // The occupant's name must be read before the target's is overwritten: with target 5 and
    // occupant number 12, name 5 goes to 12 first, then 5 gets the collection's.
    if (request.occupantNumber)
        names[*request.occupantNumber] = names[request.target];
    names[request.target] = request.collection.displayName();

    // A write can also fail after it has replaced the file.
    rollback.add("Ordnernamen: ", [=] {
        if (readFolderNames(root) != former)
            writeFolderNames(former, root);
    });
    writeFolderNames(names, root);
}

Path targetOf(const RestoreRequest &request)
{
    return request.profile.contents / numberedFolderName(request.target);
}

// With target 5 and occupant number 12 this is folder 12; without an occupant it is folder 5
// itself.
Path freeSlotOf(const RestoreRequest &request)
{
    return request.profile.contents / numberedFolderName(request.occupantNumber.value_or(request.target));
}

// Lists the target folder, so it must be called before the occupant is moved out of it.
RecordMoves occupantMovesOf(const RestoreRequest &request)
{
    return request.occupantNumber ? movesInto(freeSlotOf(request), listTrackFiles(targetOf(request)))
                                  : RecordMoves{};
}

RecordMoves copiesOf(const RestoreRequest &request)
{
    RecordMoves copies;
    // The size before the insertion is the track's index, so the first gets `trackFileName(0)`.
    for (const MusicTrack &track : request.collection.tracks)
        copies.push_back({track.url, targetOf(request) / trackFileName(copies.size())});
    return copies;
}

void placeCopies(const RestoreRequest &request, const Path &staging, const Path &setAside, Rollback &rollback)
{
    const Path &root = request.profile.contents;
    const Path target = targetOf(request);
    const Path freeSlot = freeSlotOf(request);
    // Copying may have taken long.
    if (!holdsNoContent(freeSlot))
        throw LibraryError(LibraryError::archiveRestoreDestinationUnavailable);

    // Even an empty folder holds the name that the next rename needs.
    if (fileInfo(freeSlot)) {
        moveItem(freeSlot, setAside);
        rollback.add("leerer Zielordner: ", [=] { naming(freeSlot, [&] { moveItem(setAside, freeSlot); }); });
    }
    const RecordMoves occupantMoves = occupantMovesOf(request);
    if (request.occupantNumber) {
        moveItem(target, freeSlot);
        rollback.add(formatted("Ordner %1: ", request.target), [=] { moveItem(freeSlot, target); });
    }
    naming(request.collection.url, [&] { moveItem(staging, target); });
    rollback.add(formatted("wiederhergestellte Kopie %1: ", fileName(target)), [=] { removeItem(target); });
    updateNames(request, rollback);
    // Every move here is one between names of the root.
    Changes{root}.flush();

    // No rollback step covers the records: if this throws, the folders go back first, and
    // `moveWithJournal` then settles the records by where the tracks are.
    LocalMetadataStore::moveRecordsInTwoPhases(occupantMoves, copiesOf(request), request.profile);
}

} // namespace

// Gives false where the collection was restored but its move to the Trash, or the flush after it,
// failed.
bool restoreCollection(const RestoreRequest &request)
{
    const Paths tracks = urlsOf(request.collection.tracks);
    const TemporaryItem staging(workingPath(request.profile.contents, ".brumelo-restore-"));
    const Path setAside = workingPath(request.profile.contents, ".brumelo-restore-empty-");
    const WorkingItemClaim claim(setAside);
    // Comes before the journal and any rename, so a failed copy leaves the existing folders as
    // they were.
    stageRestoreCopies(staging.path(), request.collection.url, tracks);

    bool isTrashed = false;
    // Until the records of the occupant and the copies are settled, which also takes the copies' own
    // from the archive once the collection is in the Trash.
    moveWithJournal(
        request.profile.contents, occupantMovesOf(request), ProfileCatalog::ofFolders(request.profile),
        [&] {
            Rollback rollback;
            try {
                placeCopies(request, staging.path(), setAside, rollback);
            } catch (const std::exception &) {
                // If a step fails, its report is thrown from here and replaces the error that led
                // to the rollback.
                rollback.run();
                throw;
            }

            // Anything that has turned up in the folder set aside goes to the Trash instead of
            // being deleted.
            if (holdsNoContent(setAside))
                removeQuietly(setAside);
            else
                attempt([&] { moveToTrash(setAside); });

            // The copies are on the medium; the collection counts as trashed once its move is, too.
            isTrashed = !attempt(
                [&] { Changes{}.folders(changedFolders(moveToTrash(request.collection.url))).flush(); });
            if (isTrashed)
                attempt([&] { LocalMetadataStore::removeRecords(tracks, request.profile); });
        },
        copiesOf(request));
    return isTrashed;
}

} // namespace brumelo
