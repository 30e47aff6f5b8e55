#include "library/files/Numbering.h"

#include "library/CardLayout.h"
#include "library/files/Attempt.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"

namespace brumelo {

namespace {

void moveBack(const RecordMoves &done, const Path &staging)
{
    // The staging folder alone is made again. Its track folder may have gone with a pulled card, and
    // must not come back on the disk below the card's mount point.
    if (!isDirectory(staging))
        attempt([&] { createDirectory(staging); });
    for (auto move = done.rbegin(); move != done.rend(); ++move)
        attempt([&] { moveItem(move->to, move->from); });
    removeIfEmpty(staging);
}

} // namespace

void moveThroughStaging(const RecordMoves &moves, const Path &staging, const ProfileCatalog &catalog)
{
    const WorkingItemClaim claim(staging);
    RecordMoves done;
    // The user knows each file by its own name, never by the staging folder's.
    const auto move = [&](const Path &from, const Path &to, const Path &track) {
        naming(track, [&] { moveItem(from, to); });
        done.push_back({from, to});
    };

    const Path first = moves.empty() ? staging.parent_path() : moves.front().from;
    naming(first, [&] { createDirectory(staging); });
    try {
        for (std::size_t index = 0; index < moves.size(); ++index)
            move(moves[index].from, staging / trackFileName(index), moves[index].from);
        for (std::size_t index = 0; index < moves.size(); ++index)
            move(staging / trackFileName(index), moves[index].to, moves[index].from);
        naming(first, [&] { removeItem(staging); });
        if (!moves.empty())
            flushDirectory(moves.front().to.parent_path());
        catalog.moveRecords(moves);
    } catch (const std::exception &) {
        moveBack(done, staging);
        throw;
    }
}

void applyTrackOrder(const Paths &order, const Path &folder, const ProfileCatalog &catalog)
{
    RecordMoves moves;
    for (const Path &track : order)
        moves.push_back({track, folder / trackFileName(moves.size())});
    moveThroughStaging(moves, workingPath(folder, renumberStagingPrefix), catalog);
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
