#pragma once

#include "sync/storage/StorageMigration.h"

/// The three moves behind `migrateStorage`, each with the checks that its preview runs.
namespace brumelo {

struct MovePlan
{
    /// The folders that would be copied.
    Paths sources;
    QString sourceDescription;
    QString destinationDescription;
};

MovePlan planProfileMove(const LibraryModel &library, const QUuid &id,
                         const std::optional<ChosenFolder> &base);
Task<StorageMigrationNote> migrateProfile(LibraryModel &library, QUuid id, std::optional<ChosenFolder> base,
                                          std::stop_token stop);

MovePlan planAllProfilesMove(const LibraryModel &library, const std::optional<ChosenFolder> &base);
Task<StorageMigrationNote> migrateAllProfiles(LibraryModel &library, std::optional<ChosenFolder> base,
                                              std::stop_token stop);

MovePlan planArchiveMove(const LibraryModel &library, const std::optional<ChosenFolder> &base);
Task<StorageMigrationNote> migrateArchive(LibraryModel &library, std::optional<ChosenFolder> base,
                                          std::stop_token stop);

} // namespace brumelo
