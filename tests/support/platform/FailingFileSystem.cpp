/*
 * Stands between the program and the calls that change, flush or identify file systems, to make
 * them fail, wait or report another type, and logs the changes and flushes that succeed. The
 * wrappers ask the present verdict before the real call, and the query functions replay the event
 * log to tell what a later flush has covered. HeldFlushes adds a waiter that runs ahead of the
 * verdict. The state is global to the process: a second FailingFileSystem replaces the verdict and
 * log of the first, and the end of either clears the verdict.
 */
#include "support/platform/FailingFileSystem.h"

#include "platform/files/FileInfo.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

namespace brumelo::test {

namespace {

// Held while the verdict runs, so verdicts run one at a time. A verdict must not make a call that
// asks it again, which would lock this mutex twice on one thread.
std::mutex verdictMutex;
FailingFileSystem::Verdict presentVerdict;
std::atomic<int> volumeFlushCount = 0;
// Guards flushed and eventLog. It is not recursive, so it must be free again before record is
// called.
std::mutex flushedMutex;
std::vector<dev_t> flushed;
std::vector<FailingFileSystem::Event> eventLog;
std::atomic<unsigned long> reportedType = 0;
/// While a `FailingFileSystem` lives.
std::atomic<bool> isWatching = false;

/// As the kernel names an open file: absolute, with every link resolved.
Path asTheKernelNamesIt(const Path &path)
{
    std::error_code error;
    const Path whole = std::filesystem::weakly_canonical(path, error);
    return error ? path : whole;
}

void record(FailingFileSystem::Event::Kind kind, const Path &path)
{
    if (!isWatching)
        return;
    const std::scoped_lock lock(flushedMutex);
    eventLog.push_back({kind, path});
}

void recordChange(const char *path, FailingFileSystem::Event::Kind kind = FailingFileSystem::Event::changed)
{
    if (!isWatching)
        return;
    // A change of an entry is a change of the folder that holds it: "/a/b/c" counts for "/a/b".
    const Path item = Path(path).lexically_normal();
    record(kind, asTheKernelNamesIt(item.has_filename() ? item.parent_path() : item));
}

void recordRemoval(const char *path)
{
    if (isWatching)
        record(FailingFileSystem::Event::removed, asTheKernelNamesIt(Path(path).lexically_normal()));
}

void recordFlush(int descriptor, FailingFileSystem::Event::Kind kind = FailingFileSystem::Event::flushed)
{
    if (!isWatching)
        return;
    std::error_code error;
    // This link gives the open file's resolved path, the form that asTheKernelNamesIt aims at, so
    // that flushes and changes can be compared.
    const Path path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    if (!error)
        record(kind, path);
}

void setVerdict(FailingFileSystem::Verdict verdict)
{
    // Waits for a verdict that is still running, so what the old one refers to may go once this
    // returns.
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
        // The copy shares ownership of the state, so a flush can still be leaving its wait while
        // HeldFlushes is destroyed.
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
    // Stays true once set, so a later accepted rename may set isHolding again without holding up a
    // flush.
    bool isReleased = false;
    int waiting = 0;
};

HeldFlushes::HeldFlushes(std::function<bool(const Path &renamed)> holdsFrom)
    : m_state(std::make_shared<State>())
{
    m_renames = std::make_unique<FailingFileSystem>([state = m_state, holdsFrom](const Path &path) {
        // An empty path stands for a flush, which must not start the hold. The verdict comes
        // before the rename itself, so the hold is on by the time the files have moved.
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
    // Not the flag of the same name, which is set before the rename: this turns true when a flush
    // has got as far as waiting.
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
    {
        // volumeFlushCount and flushed are left alone, so they count on from one object to the
        // next.
        const std::scoped_lock lock(flushedMutex);
        eventLog.clear();
    }
    setVerdict(std::move(verdict));
    isWatching = true;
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

std::vector<FailingFileSystem::Event> FailingFileSystem::events()
{
    const std::scoped_lock lock(flushedMutex);
    return eventLog;
}

Paths FailingFileSystem::unflushedFolders(const Path &place)
{
    const Path within = asTheKernelNamesIt(place);
    // The last state of a folder wins: changed, flushed, changed leaves it unflushed. A flush of a
    // folder with no change noted adds nothing, and volumeFlushed is passed over, since a folder's
    // own flush is asked for.
    std::map<Path, bool> isFlushed;
    for (const auto &[kind, path] : events()) {
        if (kind == Event::changed || kind == Event::entered)
            isFlushed[path] = false;
        else if (kind == Event::removed)
            std::erase_if(isFlushed, [&](const auto &folder) { return isWithin(folder.first, path); });
        else if (kind == Event::flushed && isFlushed.contains(path))
            isFlushed[path] = true;
    }
    Paths unflushed;
    for (const auto &[folder, flushed] : isFlushed) {
        // A folder that was renamed away leaves its old path in the map, which isDirectory drops
        // here.
        if (!flushed && isWithin(folder, within) && isDirectory(folder))
            unflushed.push_back(folder);
    }
    return unflushed;
}

bool FailingFileSystem::isFlushedWhole(const Path &place)
{
    const Path within = asTheKernelNamesIt(place);
    // Starts true, as a place without changes needs no flush. The path of a volume flush is not
    // compared, so one on another file system counts too.
    bool isFlushed = true;
    for (const auto &[kind, path] : events()) {
        if ((kind == Event::changed || kind == Event::entered) && isWithin(path, within))
            isFlushed = false;
        else if (kind == Event::volumeFlushed)
            isFlushed = true;
    }
    return isFlushed;
}

bool FailingFileSystem::isEntryFlushed(const Path &folder)
{
    const Path place = asTheKernelNamesIt(folder);
    // Starts false, so a folder without a flush is not taken as flushed. Entered and then
    // volumeFlushed gives true, and entering once more makes it false again.
    bool isFlushed = false;
    for (const auto &[kind, path] : events()) {
        if (kind == Event::entered && path == place)
            isFlushed = false;
        else if ((kind == Event::flushed && path == place) || kind == Event::volumeFlushed)
            isFlushed = true;
    }
    return isFlushed;
}

FailingFileSystem::~FailingFileSystem()
{
    isWatching = false;
    setVerdict({});
}

// Keeps the type that was reported before, so nested objects must end in reverse order to restore
// it.
ReportedFileSystem::ReportedFileSystem(unsigned long type) : m_former(reportedType.exchange(type)) {}

ReportedFileSystem::~ReportedFileSystem()
{
    reportedType = m_former;
}

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming): the linker's names.
#define WRAP(function, parameters, arguments, path, done)                                                    \
    extern "C" int __real_##function parameters;                                                             \
    extern "C" int __wrap_##function parameters                                                              \
    {                                                                                                        \
        if (fails(path))                                                                                     \
            return -1;                                                                                       \
        const int result = __real_##function arguments;                                                      \
        if (result == 0)                                                                                     \
            done;                                                                                            \
        return result;                                                                                       \
    }

// With the linker's --wrap option, a call of rename reaches __wrap_rename, and __real_rename is
// the original. A refused call does not reach the real function, and a failed one leaves no event.
// A rename notes the source's folder before the target's, so within one folder the entered event
// comes last.
WRAP(renameat2, (int a, const char *from, int b, const char *to, unsigned flags), (a, from, b, to, flags),
     from, (recordChange(from), recordChange(to, FailingFileSystem::Event::entered)))
WRAP(rename, (const char *from, const char *to), (from, to), from,
     (recordChange(from), recordChange(to, FailingFileSystem::Event::entered)))
WRAP(mkdir, (const char *path, mode_t mode), (path, mode), path, recordChange(path))
WRAP(rmdir, (const char *path), (path), path, (recordChange(path), recordRemoval(path)))
WRAP(unlink, (const char *path), (path), path, recordChange(path))
extern "C" int __real_fsync(int descriptor);
extern "C" int __wrap_fsync(int descriptor)
{
    waitIfHeld();
    if (fails(""))
        return -1;
    const int result = __real_fsync(descriptor);
    if (result == 0)
        recordFlush(descriptor);
    return result;
}

/// `statfs64` where the program is built for large files.
#define WRAP_STATFS(function, record)                                                                        \
    extern "C" int __real_##function(const char *path, struct record *status);                               \
    extern "C" int __wrap_##function(const char *path, struct record *status)                                \
    {                                                                                                        \
        const int result = __real_##function(path, status);                                                  \
        if (result == 0 && reportedType != 0)                                                                \
            status->f_type = static_cast<__fsword_t>(reportedType.load());                                   \
        return result;                                                                                       \
    }

WRAP_STATFS(statfs, statfs)
WRAP_STATFS(statfs64, statfs64)
extern "C" int __real_syncfs(int descriptor);
extern "C" int __wrap_syncfs(int descriptor)
{
    waitIfHeld();
    struct stat status{};
    {
        // Counted before the verdict, so that refused flushes count too; where fstat fails, the
        // device is listed as 0. The block ends before recordFlush, which locks the same mutex.
        const std::scoped_lock lock(flushedMutex);
        flushed.push_back(fstat(descriptor, &status) == 0 ? status.st_dev : 0);
        ++volumeFlushCount;
    }
    if (fails(""))
        return -1;
    // A file system that only pretends to be FAT has nothing to wait for: else the test would wait for
    // every other program's writes to the real one.
    const int result = reportedType != 0 ? 0 : __real_syncfs(descriptor);
    // A flush skipped for a reported type is logged as well, so that isFlushedWhole sees it.
    if (result == 0)
        recordFlush(descriptor, FailingFileSystem::Event::volumeFlushed);
    return result;
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

} // namespace brumelo::test
