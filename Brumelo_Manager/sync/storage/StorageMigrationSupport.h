#pragma once

#include "base/Path.h"
#include "library/transfer/ProgressReporter.h"

#include <stop_token>

namespace brumelo {

struct StorageMigrationMetrics
{
    int fileCount = 0;
    qint64 totalBytes = 0;
};

/// System metadata is passed over in all of these, and a symbolic link is refused.
namespace StorageMigrationSupport {

/// Reads both trees whole. Throws `storageMigrationVerificationFailed` unless they hold the same
/// entries with the same bytes.
void verifyCopy(const Path &source, const Path &copy, const ProgressSink &progress,
                const std::stop_token &stop = {});

/// Counts each file once, however the roots overlap; a missing root counts as empty.
StorageMigrationMetrics metrics(const Paths &roots);

/// Resolved, each once, and without those that lie inside another.
Paths uniqueRootURLs(const Paths &urls);

} // namespace StorageMigrationSupport

} // namespace brumelo
