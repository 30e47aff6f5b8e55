#include "system/KilledReorders.h"

#include "library/CardLayout.h"
#include "library/files/Numbering.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/platform/QuietFork.h"

#include <algorithm>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brumelo::test {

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
        _exit(code);
    }
    int status = 0;
    if (isFarEnough) {
        while (waitpid(child, &status, WNOHANG) == 0) {
            try {
                if (isFarEnough(progressIn(folder)))
                    kill(child, SIGKILL);
            } catch (const FileError &) {
                // The staging folder went while it was listed.
            }
        }
    } else {
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reorder failed";
    }
}

} // namespace brumelo::test
