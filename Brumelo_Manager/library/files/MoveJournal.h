#pragma once

#include "library/profiles/ProfileCatalog.h"
#include "platform/files/FileInfo.h"

/// What a staging folder holds besides the tracks on their way: where each comes from, where it goes,
/// how long it is, and its catalog record. The records follow only after the last move, so after a crash
/// this is what tells which record belongs to which track, and in which order the tracks belong.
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
        /// The track's, before it moved; journals of earlier versions have neither.
        std::optional<qint64> size;
        std::optional<FileTime> modified;
    };

    /// In the order of the moves; the track of entry i waits in staging as `trackFileName(i)`. An entry
    /// that names a place that the scan does not show is missing, and its track has no journal.
    std::vector<std::optional<Entry>> entries;
    /// Every track had reached the staging folder, on its way to its target.
    bool isTowardTargets = false;
    /// The tracks move straight to their targets, without waiting in staging.
    bool isDirect = false;
};

/// A track that waited in staging and was cut short there, by a power cut on FAT, while no whole copy of
/// it is left.
struct CutShortTrack
{
    Path staged;
    /// The name that the track had, and the folder that it was to be in.
    QString name;
    Path folder;
};

struct SettledJournal
{
    bool isTowardTargets = false;
    /// Where the journal's tracks are now, and among them those that waited in staging.
    Paths held;
    Paths placed;
    /// The records of those that found their place taken, by their path in staging.
    TrackRecords waiting;
    std::vector<CutShortTrack> cutShort;
};

/// The folders whose paths a journal names: the profile's, or the root of a card that is opened directly.
CatalogFolders journalPlaces(const ProfileCatalog &catalog, const Path &root);

/// Written, and flushed, unless a move leaves `places`. Gives the records that it holds.
TrackRecords writeMoveJournal(const Path &staging, const CatalogFolders &places, const RecordMoves &moves,
                              const ProfileCatalog &catalog, bool isDirect = false,
                              const RecordMoves &copies = {});

/// Runs `work`, which makes these moves and copies straight, each file or folder at once, and then
/// moves and copies the records, with a journal in a working folder of `root` that settles the
/// records after a crash. A copy's name may be one that a move leaves. Without records to follow,
/// there is no journal.
void moveWithJournal(const Path &root, const RecordMoves &moves, const ProfileCatalog &catalog,
                     const std::function<void()> &work, const RecordMoves &copies = {});

/// The rename that marks the journal once every track is in `staging`, before the first leaves it.
RecordMove towardTargets(const Path &staging);

void removeMoveJournal(const Path &staging) noexcept;

/// Nothing where there is none, or where it cannot be read.
std::optional<MoveJournal> readMoveJournal(const Path &staging, const CatalogFolders &places);

/// Brings the tracks that wait in `staging` to their targets once all of them had arrived, else back to
/// where they came from, and gives every track its own record. Overwrites nothing but an empty file that
/// a cut left at the place of a whole track that waits. A track that was cut short in `staging` is removed
/// where its whole original is still in place, and else stays there.
SettledJournal settleMoveJournal(const Path &staging, const MoveJournal &journal,
                                 const ProfileCatalog &catalog);

} // namespace brumelo
