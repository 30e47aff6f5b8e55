#include "support/sync/FailingFlushes.h"

#include <atomic>
#include <cerrno>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> isFailing = false;

} // namespace

/// Takes the place of the C library's function in the test programs.
extern "C" int syncfs(int descriptor)
{
    if (isFailing) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_syncfs, descriptor));
}

namespace brumelo::test {

FailingFlushes::FailingFlushes()
{
    isFailing = true;
}

FailingFlushes::~FailingFlushes()
{
    isFailing = false;
}

} // namespace brumelo::test
