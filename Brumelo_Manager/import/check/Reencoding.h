#pragma once

#include "base/Task.h"
#include "library/LibraryRecords.h"

#include <functional>

namespace brumelo {

class LibraryModel;

struct RepairOutcome
{
    int repairedCount = 0;
    /// One for each file that failed, beginning with its name.
    QStringList errorLines;
};

/// Puts a re-encoded file in the place of each track, once a copy of the old one is safe in
/// `backupFolder`, and then rescans. A file that fails does not stop the others.
Task<RepairOutcome> repairTracks(LibraryModel &library, MusicTracks tracks, Path backupFolder,
                                 std::function<void(QString)> progress);

struct ReviewedFile
{
    Path url;
    bool needsReencoding = false;
};

/// Imports all files or none. A re-encoded file keeps the name of the one that it stands for.
/// `progress` hears each step.
Task<> importReviewedFiles(LibraryModel &library, std::vector<ReviewedFile> files,
                           LibraryImportDestination destination, std::function<void(QString)> progress);

} // namespace brumelo
