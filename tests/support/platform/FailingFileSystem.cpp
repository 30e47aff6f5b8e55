#include "support/platform/FailingFileSystem.h"

#include <atomic>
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

} // namespace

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
WRAP(fsync, (int descriptor), (descriptor), "")
extern "C" int __real_syncfs(int descriptor);
extern "C" int __wrap_syncfs(int descriptor)
{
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
