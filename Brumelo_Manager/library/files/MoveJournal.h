#pragma once

#include "library/profiles/ProfileCatalog.h"

/// What a staging folder of a profile holds besides the tracks on their way: where each comes from,
/// where it goes, and its catalog record. The records follow only after the last move, so after a
/// crash this is what tells which record belongs to which track.
namespace brumelo {

struct MoveJournal
{
    struct Entry
    {
        Path from;
        Path to;
        std::optional<LocalTrackMetadataRecord> record;
        /// The track stays where it came from as well.
        bool isCopy = false;
    };

    /// In the order of the moves; the track of entry i waits in staging as `trackFileName(i)`.
    std::vector<Entry> entries;
    /// Every track had reached the staging folder, on its way to its target.
    bool isTowardTargets = false;
    /// The tracks move straight to their targets, without waiting in staging.
    bool isDirect = false;
};

/// Written, and flushed, only where a record has to follow. Gives the records that it holds.
TrackRecords writeMoveJournal(const Path &staging, const RecordMoves &moves, const ProfileCatalog &catalog,
                              bool isDirect = false, const RecordMoves &copies = {});

/// Runs `work`, which makes these moves and copies straight, each file or folder at once, and then
/// moves and copies the records, with a journal in a working folder of `root` that settles the
/// records after a crash. A copy's name may be one that a move leaves.
void moveWithJournal(const Path &root, const RecordMoves &moves, const ProfileCatalog &catalog,
                     const std::function<void()> &work, const RecordMoves &copies = {});

/// The rename that marks the journal once every track is in `staging`, before the first leaves it.
RecordMove towardTargets(const Path &staging);

void removeMoveJournal(const Path &staging) noexcept;

/// Nothing where there is none, or where it names a place outside the profile.
std::optional<MoveJournal> readMoveJournal(const Path &staging, const ProfileCatalog &catalog);

/// Brings the tracks that wait in `staging` to their targets once all of them had arrived, else back to
/// where they came from, and gives every track its own record. Overwrites nothing: gives the
/// records of the tracks that found their place taken, by their path in `staging`.
TrackRecords settleMoveJournal(const Path &staging, const MoveJournal &journal,
                               const ProfileCatalog &catalog);

} // namespace brumelo
