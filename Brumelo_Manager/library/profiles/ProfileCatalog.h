#pragma once

#include "audiofiles/LocalMetadataStore.h"
#include "library/LibraryProfile.h"

namespace brumelo {

CatalogFolders catalogFolders(const LibraryProfile &profile);

/// The catalog whose records have to follow a library's files. A card that is opened directly has
/// none, and then nothing happens.
class ProfileCatalog
{
public:
    explicit ProfileCatalog(const std::optional<LibraryProfile> &profile = {});

    /// Where only the folders are known, as in a scan.
    static ProfileCatalog ofFolders(const std::optional<CatalogFolders> &folders);

    void removeRecords(const Paths &tracks) const;
    void moveRecords(const RecordMoves &moves) const;
    TrackRecords recordsOf(const Paths &tracks) const;
    void placeRecords(const Paths &vacated, const TrackRecords &placed) const;
    void setRecordsAside(const Paths &tracks, const TrackRecords &records = {}) const;

    const std::optional<CatalogFolders> &folders() const { return m_folders; }

private:
    std::optional<CatalogFolders> m_folders;
};

} // namespace brumelo
