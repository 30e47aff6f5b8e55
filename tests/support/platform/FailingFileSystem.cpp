#include "support/platform/FailingFileSystem.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>
#include <sys/types.h>

namespace brumelo::test {

namespace {

std::mutex verdictMutex;
FailingFileSystem::Verdict presentVerdict;
std::atomic<int> volumeFlushCount = 0;
std::mutex flushedMutex;
std::vector<dev_t> flushed;

void setVerdict(FailingFileSystem::Verdict verdict)
{
    const std::scoped_lock lock(verdictMutex);
    presentVerdict = std::move(verdict);
}

bool fails(const char *path)
{
    const std::scoped_lock lock(verdictMutex);
    const int code = presentVerdict ? presentVerdict(path) : 0;
    if (code != 0)
        errno = code;
    return code != 0;
}

/// Called outside `verdictMutex`, so that a flush that waits holds up no other call.
std::mutex waiterMutex;
std::function<void()> flushWaiter;

void waitIfHeld()
{
    std::function<void()> waiter;
    {
        const std::scoped_lock lock(waiterMutex);
        waiter = flushWaiter;
    }
    if (waiter)
        waiter();
}

} // namespace

struct HeldFlushes::State
{
    std::mutex mutex;
    std::condition_variable released;
    bool isHolding = false;
    bool isReleased = false;
    int waiting = 0;
};

HeldFlushes::HeldFlushes(std::function<bool(const Path &renamed)> holdsFrom)
    : m_state(std::make_shared<State>())
{
    m_renames = std::make_unique<FailingFileSystem>([state = m_state, holdsFrom](const Path &path) {
        if (!path.empty() && holdsFrom(path)) {
            const std::scoped_lock lock(state->mutex);
            state->isHolding = true;
        }
        return 0;
    });
    const std::scoped_lock lock(waiterMutex);
    flushWaiter = [state = m_state] {
        std::unique_lock lock(state->mutex);
        if (!state->isHolding)
            return;
        ++state->waiting;
        state->released.wait(lock, [&] { return state->isReleased; });
        --state->waiting;
    };
}

HeldFlushes::~HeldFlushes()
{
    release();
    const std::scoped_lock lock(waiterMutex);
    flushWaiter = {};
}

bool HeldFlushes::isHolding() const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->waiting > 0;
}

void HeldFlushes::release()
{
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->isHolding = false;
        m_state->isReleased = true;
    }
    m_state->released.notify_all();
}

FailingFileSystem::FailingFileSystem(Verdict verdict)
{
    setVerdict(std::move(verdict));
}

FailingFileSystem::FailingFileSystem(const QString &name, int code)
    : FailingFileSystem([=](const Path &path) { return fileName(path) == name ? code : 0; })
{
}

int FailingFileSystem::volumeFlushes()
{
    return volumeFlushCount;
}

std::vector<dev_t> FailingFileSystem::flushedVolumes()
{
    const std::scoped_lock lock(flushedMutex);
    return flushed;
}

FailingFileSystem::~FailingFileSystem()
{
    setVerdict({});
}

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming): the linker's names.
#define WRAP(function, parameters, arguments, path)                                                          \
    extern "C" int __real_##function parameters;                                                             \
    extern "C" int __wrap_##function parameters                                                              \
    {                                                                                                        \
        return fails(path) ? -1 : __real_##function arguments;                                               \
    }

WRAP(renameat2, (int a, const char *from, int b, const char *to, unsigned flags), (a, from, b, to, flags),
     from)
WRAP(rename, (const char *from, const char *to), (from, to), from)
WRAP(mkdir, (const char *path, mode_t mode), (path, mode), path)
WRAP(rmdir, (const char *path), (path), path)
WRAP(unlink, (const char *path), (path), path)
extern "C" int __real_fsync(int descriptor);
extern "C" int __wrap_fsync(int descriptor)
{
    waitIfHeld();
    return fails("") ? -1 : __real_fsync(descriptor);
}
extern "C" int __real_syncfs(int descriptor);
extern "C" int __wrap_syncfs(int descriptor)
{
    waitIfHeld();
    struct stat status{};
    {
        const std::scoped_lock lock(flushedMutex);
        flushed.push_back(fstat(descriptor, &status) == 0 ? status.st_dev : 0);
        ++volumeFlushCount;
    }
    return fails("") ? -1 : __real_syncfs(descriptor);
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

} // namespace brumelo::test
