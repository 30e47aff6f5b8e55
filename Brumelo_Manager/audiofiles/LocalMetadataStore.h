#pragma once

#include "audiofiles/TrackMetadata.h"
#include "base/Error.h"
#include "base/Path.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace brumelo {

enum class LocalMetadataStoreErrorCase { invalidCatalog, invalidCover };

class LocalMetadataStoreError : public CasedError<LocalMetadataStoreErrorCase>
{
public:
    using enum LocalMetadataStoreErrorCase;

    explicit LocalMetadataStoreError(LocalMetadataStoreErrorCase errorCase);
};

/// All that the catalog needs to know of a profile. It lies beside `contents`.
struct CatalogFolders
{
    Path contents;
    Path archive;
};

struct CatalogTrack
{
    Path url;
    TrackMetadata metadata;
    std::optional<Path> coverURL;
    /// From `ID3Tag::readSummary`; false saves opening the file again.
    bool mayHavePicture = true;
};

struct RecordMove
{
    Path from;
    Path to;
};

using RecordMoves = std::vector<RecordMove>;

/// One track's entry in the catalog.
struct LocalTrackMetadataRecord
{
    /// Tags that have yet to be written into the track's file.
    std::optional<TrackMetadata> metadata;
    std::optional<QString> coverHash;

    bool operator==(const LocalTrackMetadataRecord &) const = default;

    /// As tracks.json holds it.
    QJsonObject toJson() const;
    static LocalTrackMetadataRecord fromJson(const Json &json);
};

using TrackRecords = std::vector<std::pair<Path, LocalTrackMetadataRecord>>;

/// A profile's catalog, which keeps the covers that its MP3 files no longer carry. Everything here
/// blocks, may run on any thread, and reads and writes the catalog whole: pass all tracks in one call.
/// Tracks outside the profile's two folders have no record.
namespace LocalMetadataStore {

/// Writes tags that the catalog still holds into the files, moves embedded pictures into the catalog,
/// and gives the tracks back in their order, with those tags and their covers.
std::vector<CatalogTrack> reconcileTracks(std::vector<CatalogTrack> tracks, const CatalogFolders &profile,
                                          const std::stop_token &stop = {});

/// Stores the image once, makes it the cover of all tracks and strips their files.
void setCover(const QByteArray &image, const Paths &tracks, const CatalogFolders &profile);

void removeRecords(const Paths &tracks, const CatalogFolders &profile);

/// All records are taken out before any is placed, so one call may exchange or shift names.
void moveRecords(const RecordMoves &moves, const CatalogFolders &profile);

/// The records of those of these tracks that have one, as they stand.
TrackRecords recordsOf(const Paths &tracks, const CatalogFolders &profile);

/// Removes the records of `vacated`, then puts each of `placed` under its track, and saves once if
/// anything changed. What `recordsOf` gave before a move can so be placed again, however far it got.
void placeRecords(const Paths &vacated, const TrackRecords &placed, const CatalogFolders &profile);

/// Takes the records of `tracks` away from them, and keeps those and `records` under names that no track
/// can have: records whose track is not known, which must not pass to another file that takes its name.
void setRecordsAside(const Paths &tracks, const TrackRecords &records, const CatalogFolders &profile);

/// Moves, then copies, and saves once.
void moveRecordsInTwoPhases(const RecordMoves &moves, const RecordMoves &copies,
                            const CatalogFolders &profile);

Path catalogFolderURL(const CatalogFolders &profile);
Path catalogFileURL(const CatalogFolders &profile);
Path coverFileURL(const QString &coverHash, const CatalogFolders &profile);

} // namespace LocalMetadataStore
} // namespace brumelo
