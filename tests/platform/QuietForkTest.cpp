#include "support/platform/QuietFork.h"

#include "base/Async.h"
#include "support/base/Waiting.h"
#include "support/platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// A child forked from a process with threads has only the forking one, and whatever lock another one held
// at the fork stays held in it for ever. Each of these has another thread hold one for a while, as GLib
// holds its allocator's while a thread allocates or ends.
namespace brumelo::test {
namespace {

using namespace std::chrono_literals;

std::mutex shared;
std::atomic<bool> isHolding = false;

/// Whether a child forked now finds `shared` free.
bool childFindsItFree()
{
    const pid_t child = forkQuietly();
    if (child == 0)
        ::_exit(shared.try_lock() ? 0 : 1);
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Holds `shared` from its construction until a while after its destruction has begun.
struct Holding
{
    Holding() : lock(shared) { isHolding = true; }
    ~Holding() { std::this_thread::sleep_for(300ms); }
    std::unique_lock<std::mutex> lock;
};

TEST(QuietFork, WaitsUntilThePoolsThreadsHaveWhollyEnded)
{
    await(inBackground([] { thread_local const Holding holding; }));
    ASSERT_TRUE(isHolding);
    EXPECT_TRUE(childFindsItFree()) << "The child kept the lock of a pool thread that was ending.";
}

TEST(QuietFork, LetsQtsThreadForDBusFinishWhatItDoes)
{
    startSessionBus();
    QObject *inDBusThread = QDBusConnection::sessionBus().interface();
    ASSERT_NE(inDBusThread, nullptr);
    QMetaObject::invokeMethod(inDBusThread, [] { const Holding holding; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([] { return isHolding.load(); }));
    EXPECT_TRUE(childFindsItFree()) << "The child kept the lock of Qt's thread for D-Bus.";
}

} // namespace
} // namespace brumelo::test
