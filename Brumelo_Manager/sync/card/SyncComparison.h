#pragma once

#include "library/transfer/ProgressReporter.h"
#include "sync/card/SyncPreview.h"

#include <stop_token>

namespace brumelo {

struct BrumeloMountedVolume;
struct LibraryProfile;

struct SyncDifferences
{
    /// In `syncChangeOrder`.
    LibrarySyncChanges changes;
    /// See `LibrarySyncPreview::leftovers`.
    QStringList leftovers;
    /// See `LibrarySyncPreview::keptOnCard`.
    LibrarySyncChanges keptOnCard;
    /// See `LibrarySyncPreview::leftOut`.
    QStringList leftOut;
};

/// The differences between a profile's content folder, which may be missing, and a card's root. Files
/// are read only where size and modification time do not decide. Throws `SyncError` for a profile
/// whose names the card would refuse or take for others.
SyncDifferences compareTrees(const Path &contentURL, const Path &cardURL, const ProgressSink &progress,
                             const std::stop_token &stop = {});

/// The same for a profile and a volume, together with what a sync would do to their binding.
LibrarySyncPreview computeSyncPreview(const LibraryProfile &profile, const BrumeloMountedVolume &volume,
                                      const ProgressSink &progress, const std::stop_token &stop = {});

} // namespace brumelo
