#include "support/platform/KilledChild.h"

#include "support/platform/FailingFileSystem.h"
#include "support/platform/QuietFork.h"

#include <array>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brumelo::test {

bool killedOnceFarEnough(const std::function<void()> &work, const std::function<bool()> &isFarEnough)
{
    std::array<int, 2> reached{};
    if (::pipe(reached.data()) != 0)
        return false;
    const pid_t child = forkQuietly();
    if (child == 0) {
        ::close(reached[0]);
        const FailingFileSystem stopping([&](const Path &) {
            if (isFarEnough()) {
                [[maybe_unused]] const auto written = ::write(reached[1], "x", 1);
                for (;;)
                    ::pause();
            }
            return 0;
        });
        try {
            work();
        } catch (...) {
        }
        // A failure must end the child here, not run the rest of the tests in it as well.
        ::_exit(1);
    }
    ::close(reached[1]);
    char byte = 0;
    const bool hasReached = ::read(reached[0], &byte, 1) == 1;
    ::close(reached[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return hasReached;
}

} // namespace brumelo::test
