#pragma once

#include "base/Error.h"

namespace brumelo {

enum class LibraryErrorCase {
    symbolicLink,
    archiveRestoreRollbackFailed,
    storageMigrationSourceUnavailable,
    trackChanged,
    noCard,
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

    /// Only the first four cases show their `detail`.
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

} // namespace brumelo
