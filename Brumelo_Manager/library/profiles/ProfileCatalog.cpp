/*
 * Binds the record operations of LocalMetadataStore to the folders of one library, so that callers
 * need not ask whether it has a catalog at all.
 */
#include "library/profiles/ProfileCatalog.h"

#include "library/profiles/StorageLocations.h"

namespace brumelo {

CatalogFolders catalogFolders(const LibraryProfile &profile)
{
    // The archive base is read from the settings at this moment. A ProfileCatalog keeps the
    // result, so one built before the base changes goes on using the former archive folder.
    return {profileContentURL(profile), archiveURL(profile, unassignedStorageBaseURL())};
}

ProfileCatalog::ProfileCatalog(const std::optional<LibraryProfile> &profile)
{
    if (profile)
        m_folders = catalogFolders(*profile);
}

ProfileCatalog ProfileCatalog::ofFolders(const std::optional<CatalogFolders> &folders)
{
    // Starts without folders, so passing nothing gives the same inert catalog as the default
    // constructor.
    ProfileCatalog catalog;
    catalog.m_folders = folders;
    return catalog;
}

void ProfileCatalog::removeRecords(const Paths &tracks) const
{
    if (m_folders)
        LocalMetadataStore::removeRecords(tracks, *m_folders);
}

void ProfileCatalog::moveRecords(const RecordMoves &moves) const
{
    if (m_folders)
        LocalMetadataStore::moveRecords(moves, *m_folders);
}

TrackRecords ProfileCatalog::recordsOf(const Paths &tracks) const
{
    return m_folders ? LocalMetadataStore::recordsOf(tracks, *m_folders) : TrackRecords{};
}

void ProfileCatalog::placeRecords(const Paths &vacated, const TrackRecords &placed) const
{
    if (m_folders)
        LocalMetadataStore::placeRecords(vacated, placed, *m_folders);
}

void ProfileCatalog::setRecordsAside(const Paths &tracks, const TrackRecords &records) const
{
    if (m_folders)
        LocalMetadataStore::setRecordsAside(tracks, records, *m_folders);
}

} // namespace brumelo
