#include "library/files/Numbering.h"

#include "library/CardLayout.h"
#include "library/files/Attempt.h"
#include "library/files/MoveJournal.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"

#include <cerrno>

namespace brumelo {

namespace {

/// Gives whether every track is back.
bool moveBack(const RecordMoves &done, const Path &staging)
{
    // The staging folder alone is made again. Its track folder may have gone with a pulled card, and
    // must not come back on the disk below the card's mount point.
    if (!isDirectory(staging))
        attempt([&] { createDirectory(staging); });
    // Stops at the first move that fails, so that what stays is a state that the moves passed
    // through, which a journal explains to the next scan.
    for (auto move = done.rbegin(); move != done.rend(); ++move) {
        if (attempt([&] { moveItem(move->to, move->from); }))
            return false;
    }
    return true;
}

/// Puts the records back under the names that the tracks have again.
void placeBack(const TrackRecords &records, const RecordMoves &moves, const ProfileCatalog &catalog)
{
    Paths targets;
    for (const RecordMove &move : moves)
        targets.push_back(move.to);
    catalog.placeRecords(targets, records);
}

/// Each folder that a track leaves or enters, the staging folder and the folder that holds it.
Changes changesOf(const RecordMoves &moves, const Path &staging)
{
    Changes changes{staging, staging.parent_path()};
    for (const RecordMove &move : moves)
        changes.moved(move.from, move.to);
    return changes;
}

} // namespace

void moveThroughStaging(const RecordMoves &moves, const Path &staging, const ProfileCatalog &catalog,
                        const Path &root)
{
    const WorkingItemClaim claim(staging);
    const Changes changes = changesOf(moves, staging);
    RecordMoves done;
    // The user knows each file by its own name, never by the staging folder's.
    const auto move = [&](const Path &from, const Path &to, const Path &track) {
        naming(track, [&] { moveItem(from, to); });
        done.push_back({from, to});
    };

    const Path first = moves.empty() ? staging.parent_path() : moves.front().from;
    naming(first, [&] { createDirectory(staging); });
    // The records follow only after the last move; until then the journal knows where they belong, and
    // in which order the tracks do.
    TrackRecords records;
    bool areRecordsMoving = false;
    try {
        naming(first,
               [&] { records = writeMoveJournal(staging, journalPlaces(catalog, root), moves, catalog); });
        for (std::size_t index = 0; index < moves.size(); ++index)
            move(moves[index].from, staging / trackFileName(index), moves[index].from);
        const RecordMove mark = towardTargets(staging);
        move(mark.from, mark.to, first);
        for (std::size_t index = 0; index < moves.size(); ++index) {
            const RecordMove &track = moves[index];
            try {
                move(staging / trackFileName(index), track.to, track.from);
            } catch (const FileError &error) {
                // The file that stands in the way is the one to look at.
                if (error.code() != EEXIST)
                    throw;
                throw FileError(track.from, fileName(track.to.parent_path()) + "/" + fileName(track.to),
                                EEXIST);
            }
        }
        // Until the staging folder's journal has gone, the next scan finds the tracks by it.
        naming(first, [&] { changes.flush(); });
        areRecordsMoving = true;
        catalog.moveRecords(moves);
    } catch (const std::exception &) {
        bool isBack = moveBack(done, staging);
        if (isBack && areRecordsMoving && !records.empty())
            isBack = !attempt([&] { placeBack(records, moves, catalog); });
        // Also when a move back has failed: what has moved, either way, must be on the medium.
        if (attempt([&] { changes.flush(); }))
            isBack = false;
        if (isBack)
            removeMoveJournal(staging);
        removeIfEmpty(staging);
        throw;
    }
    // Every track and record is in place: an empty staging folder left behind is no failure, and the
    // next scan removes it.
    removeMoveJournal(staging);
    removeIfEmpty(staging);
    flushRemovalQuietly(staging.parent_path());
}

void applyTrackOrder(const Paths &order, const Path &folder, const ProfileCatalog &catalog)
{
    RecordMoves moves;
    for (const Path &track : order)
        moves.push_back({track, folder / trackFileName(moves.size())});
    moveThroughStaging(moves, workingPath(folder, renumberStagingPrefix), catalog, folder.parent_path());
}

void renumberFolderTracks(const Path &folder, const ProfileCatalog &catalog)
{
    const Paths tracks = listTrackFiles(folder);
    if (!displacedTracks(tracks).empty())
        applyTrackOrder(tracks, folder, catalog);
}

std::size_t normalizeFolderTracks(const Path &folder, const ProfileCatalog &catalog)
{
    const Paths tracks = listTrackFiles(folder);
    applyTrackOrder(tracks, folder, catalog);
    return tracks.size();
}

Paths displacedTracks(const Paths &order)
{
    Paths displaced;
    for (std::size_t position = 0; position < order.size(); ++position) {
        if (fileName(order[position]) != trackFileName(position))
            displaced.push_back(order[position]);
    }
    return displaced;
}

} // namespace brumelo
