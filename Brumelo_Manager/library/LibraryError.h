#pragma once

#include "base/Error.h"

namespace brumelo {

enum class LibraryErrorCase {
    symbolicLink,
    archiveRestoreRollbackFailed,
    storageMigrationSourceUnavailable,
    trackChanged,
    storageMigrationDestinationLost,
    profileDestinationLost,
    noCard,
    cardRemoved,
    cardChanged,
    noFolder,
    noFolderSlots,
    trackLimit,
    volumeNotEjectable,
    invalidProfileName,
    profileNotFound,
    invalidSyncTarget,
    profileBoundToDifferentVolume,
    syncTargetChanged,
    invalidSyncPath,
    profileStorageBusy,
    profileStorageUnavailable,
    invalidProfileStorageDestination,
    profileStorageDestinationNotEmpty,
    profileStorageMigrationFailed,
    unassignedStorageUnavailable,
    unassignedStorageReadOnly,
    archiveNameMigrationConflict,
    storageMigrationDestinationUnavailable,
    archiveRestoreDestinationUnavailable,
    archiveRestoreSourceUnavailable,
    storageMigrationVerificationFailed,
    profileHoldsOtherStores,
    volumeHoldsStores,
};

class LibraryError : public CasedError<LibraryErrorCase>
{
public:
    using Case = LibraryErrorCase;
    using enum Case;

    /// Only the first six cases show their `detail`.
    explicit LibraryError(Case errorCase, const QString &detail = {});
};

enum class AudioImportErrorCase { unsupported, converterMissing, conversionFailed };

class AudioImportError : public CasedError<AudioImportErrorCase>
{
public:
    using Case = AudioImportErrorCase;
    using enum Case;

    explicit AudioImportError(Case errorCase, const QString &extension = {});
};

/// A cover for several tracks that one of them refused: the tracks before it have the cover, those
/// after it are unchanged. Its text follows the words that the cover could not be stored.
class PartialCoverError : public Error
{
public:
    PartialCoverError(qsizetype coveredCount, qsizetype trackCount, const QString &fileName,
                      const QString &reason);
};

} // namespace brumelo
