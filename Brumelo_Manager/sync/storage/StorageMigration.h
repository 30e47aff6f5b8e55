#pragma once

#include "base/Path.h"
#include "base/Task.h"
#include "platform/volumes/FileSystemIdentity.h"
#include "sync/storage/StorageMigrationKind.h"

#include <stop_token>

/// Moves profiles or the archive below another base folder; no base stands for the default place. A
/// base counts only while it lies on the file system that held it when the user chose it.
namespace brumelo {

class LibraryModel;

struct StorageMigrationPreview
{
    StorageMigrationKind kind;
    QString sourceDescription;
    QString destinationDescription;
    /// All profiles, whatever the kind.
    int profileCount = 0;
    int fileCount = 0;
    qint64 totalBytes = 0;
};

/// What the user has to know about old copies that could not go to the Trash.
using StorageMigrationNote = std::optional<QString>;

/// Runs the checks of the move and counts what it would copy. Changes nothing.
Task<StorageMigrationPreview> prepareStorageMigration(LibraryModel &library, StorageMigrationKind kind,
                                                      std::optional<ChosenFolder> base);

/// Copies, verifies every byte, switches the library over, and only then puts the old data into the
/// Trash. After an error or a stop, data and settings are as they were.
Task<StorageMigrationNote> migrateStorage(LibraryModel &library, StorageMigrationKind kind,
                                          std::optional<ChosenFolder> base, std::stop_token stop = {});

} // namespace brumelo
