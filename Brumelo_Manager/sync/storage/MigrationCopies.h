#pragma once

#include "base/Path.h"
#include "library/LibraryProfile.h"
#include "library/profiles/StorageLocations.h"
#include "library/transfer/ProgressReporter.h"

#include <stop_token>

/// The blocking part of the moves. Each fills new staging folders with a verified and flushed copy,
/// removes them again when it fails, and never changes a source.
namespace brumelo {

struct StagedCopy
{
    Path source;
    Path staging;
};

/// Runs `work`, which fills staging folders below `base`. A drive that goes meanwhile makes its steps
/// fail on the mount point that it leaves, each naming a file of its own: it is reported as gone.
template <typename Work>
auto copyingTo(const std::optional<ChosenFolder> &base, const Work &work)
{
    try {
        return work();
    } catch (const std::exception &) {
        requireDestinationBase(base);
        throw;
    }
}

/// One after the other.
void stageTrees(const std::vector<StagedCopy> &copies, const ProgressSink &progress,
                const std::stop_token &stop);

/// The current root and every profile outside it, with `newRecords` as the index.
void stageProfiles(const Path &staging, const Path &currentRoot, const LibraryProfiles &profiles,
                   const LibraryProfiles &newRecords, const ProgressSink &progress,
                   const std::stop_token &stop);

/// The whole root below `currentBase`; without one, each profile's own archive under the profile's id.
void stageArchives(const Path &staging, const std::optional<Path> &currentBase,
                   const LibraryProfiles &profiles, const ProgressSink &progress,
                   const std::stop_token &stop);

} // namespace brumelo
