/*
 * Forks a child that reverses a folder's tracks, while the parent follows it only through the
 * names in the staging folder. Since the progress is read from disk, it can also be taken once the
 * child is dead.
 */
#include "system/KilledReorders.h"

#include "library/CardLayout.h"
#include "library/files/Numbering.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/platform/KilledChild.h"
#include "support/platform/QuietFork.h"

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace brumelo::test {

// Without a staging folder, as before the first move or after the last, this gives zero and false.
Progress progressIn(const Path &folder)
{
    Progress progress;
    for (const DirectoryEntry &staging : listDirectory(folder)) {
        if (!staging.name.startsWith(".brumelo-renumber-"))
            continue;
        for (const DirectoryEntry &entry : listDirectory(staging.path)) {
            progress.staged += entry.name.endsWith(".mp3");
            progress.isTowardTargets |= entry.name == u"journal-targets.json";
        }
    }
    return progress;
}

void reverse(const Path &folder, const std::function<bool(Progress)> &isFarEnough)
{
    // The order is fixed before the fork, so the child's own moves cannot change it.
    Paths order = listTrackFiles(folder);
    std::ranges::reverse(order);
    const pid_t child = forkQuietly();
    if (child == 0) {
        // The guest has one processor: let the parent's looks come between the child's moves.
        setpriority(PRIO_PROCESS, 0, 19);
        int code = 0;
        try {
            applyTrackOrder(order, folder, ProfileCatalog());
        } catch (...) {
            code = 1;
        }
        // `_exit` ends the copy of the test process without running its exit handlers or flushing
        // its inherited output buffers a second time.
        _exit(code);
    }
    if (!isFarEnough) {
        EXPECT_TRUE(endedWell(child)) << "the reorder failed";
        return;
    }
    const auto isSeenFarEnough = [&] {
        try {
            return isFarEnough(progressIn(folder));
        } catch (const FileError &) {
            // The staging folder went while it was listed.
            return false;
        }
    };
    EXPECT_TRUE(killedOnceSeenFarEnough(child, isSeenFarEnough));
}

} // namespace brumelo::test
