#pragma once

#include "base/Path.h"
#include "library/LibraryError.h"
#include "library/LibraryProfile.h"
#include "library/profiles/StorageLocations.h"
#include "library/transfer/ProgressReporter.h"
#include "sync/storage/Switchover.h"

#include <stop_token>

/// The blocking part of the moves. Each fills new staging folders with a verified and flushed copy,
/// removes them again when it fails, and never changes a source.
namespace brumelo {

struct StagedCopy
{
    Path source;
    Path staging;
};

/// Runs `work`, which fills staging folders below `base` or puts them into place. A drive that goes
/// meanwhile makes its steps fail on the mount point that it leaves, each naming a file of its own, often
/// a working one: it is reported as gone.
template <typename Work>
auto copyingTo(const std::optional<ChosenFolder> &base, const Work &work)
{
    try {
        return work();
    } catch (const std::exception &) {
        requireDestinationRemains(base);
        throw;
    }
}

/// Whether the copies that a move has put into place are still there, on the file system that held
/// `base` when it was chosen. A drive pulled right after the switch takes them with it, and then the
/// originals have to stay where they are.
bool copiesRemain(const std::optional<ChosenFolder> &base, const Paths &copies);

/// `switchover.putIntoPlace()`, where a drive that goes just then is reported as gone.
void putIntoPlace(Switchover &switchover, const std::optional<ChosenFolder> &base);

/// For a destination that went after the switch: names the place that the user chose, or else the
/// folder that the copies went to.
LibraryError lostDestination(const std::optional<ChosenFolder> &base, const Path &copies);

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
