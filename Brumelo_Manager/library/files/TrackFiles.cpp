#include "library/files/TrackFiles.h"

#include "library/files/ArchiveNames.h"
#include "library/files/Attempt.h"
#include "library/files/MoveJournal.h"
#include "library/files/Numbering.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"

namespace brumelo {

namespace {

/// Runs `finish` also after `work` has failed, whose error is then the one that is thrown.
void runAndFinish(const std::function<void()> &work, const std::function<void()> &finish)
{
    try {
        work();
    } catch (const std::exception &) {
        attempt(finish);
        throw;
    }
    finish();
}

} // namespace

void removeTrackFiles(const Paths &tracks, const ProfileCatalog &catalog)
{
    Paths removed;
    const auto removeAll = [&] {
        for (const Path &track : tracks) {
            removeItem(track);
            removed.push_back(track);
        }
    };
    runAndFinish(removeAll, [&] { catalog.removeRecords(removed); });
    if (!tracks.empty())
        flushDirectory(tracks.front().parent_path());
}

void moveFilesToArchive(const Paths &tracks, const Path &archive, const ProfileCatalog &catalog)
{
    if (tracks.empty())
        return;
    ArchiveNames names(archive);
    RecordMoves moves;
    for (const Path &track : tracks)
        moves.push_back({track, names.uniqueArchiveFileName(track)});
    RecordMoves moved;
    const auto moveAll = [&] {
        for (const RecordMove &move : moves) {
            moveItem(move.from, move.to);
            moved.push_back(move);
        }
    };
    moveWithJournal(tracks.front().parent_path().parent_path(), moves, catalog, [&] {
        runAndFinish(moveAll, [&] { catalog.moveRecords(moved); });
        // Both ends, also where the archive lies on another drive: the tracks left the folder there.
        Changes changes{archive};
        for (const RecordMove &move : moves)
            changes.moved(move.from, move.to);
        changes.flush();
    });
}

void moveFilesToFolder(const Paths &tracks, const Path &archive, const Path &folder, std::size_t existing,
                       const ProfileCatalog &catalog)
{
    // Where "003.MP3" holds the place of "003.mp3", the move has to fail as it would on a card.
    RecordMoves moves;
    for (const Path &track : tracks)
        moves.push_back({track, childIgnoringCase(folder, trackFileName(existing + moves.size()))});
    moveThroughStaging(moves, workingPath(archive, ".brumelo-assign-"), catalog, folder.parent_path());
}

void removeEmptyCollection(const Path &collection)
{
    bool isEmpty = false;
    attempt([&] { isEmpty = listDirectory(collection).empty(); });
    if (isEmpty)
        removeItem(collection);
}

} // namespace brumelo
