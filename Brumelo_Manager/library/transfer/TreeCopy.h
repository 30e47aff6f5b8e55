#pragma once

#include "base/Path.h"
#include "library/transfer/ProgressReporter.h"

#include <stop_token>

namespace brumelo {

/// Copies what `source` holds into `destination`, which is created, and flushes the copy. System
/// metadata is left out, files keep their modification times, and nothing is ever replaced.
///
/// Throws `invalidSyncTarget`, before anything is created, when the source is missing or the two
/// folders overlap, and `symbolicLink` for a link. After a failure the partial copy stays.
void copyTreeIntoDirectory(const Path &source, const Path &destination, const ProgressSink &progress,
                           const std::stop_token &stop = {});

} // namespace brumelo
