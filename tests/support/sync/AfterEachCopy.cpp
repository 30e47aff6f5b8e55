/*
 * Makes the real system call for each `copy_file_range`, then hands the output file's path to the
 * action that `AfterEachCopy` has set for the whole process.
 */
#include "support/sync/AfterEachCopy.h"

#include <mutex>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Held while the action runs, so the destructor waits for it on other threads. Recursive, since
// the action may itself copy.
std::recursive_mutex actionLock;
std::function<void(const brumelo::Path &)> currentAction;

} // namespace

/// Takes the place of the C library's function in the test programs.
extern "C" ssize_t copy_file_range(int input, off64_t *inputOffset, int output, off64_t *outputOffset,
                                   size_t length, unsigned flags)
{
    const auto count =
        ::syscall(SYS_copy_file_range, input, inputOffset, output, outputOffset, length, flags);
    const std::scoped_lock guard(actionLock);
    // 0 means the end of the input and -1 a failure: neither has copied anything.
    if (count > 0 && currentAction)
        currentAction(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(output)));
    return count;
}

namespace brumelo::test {

AfterEachCopy::AfterEachCopy(std::function<void(const Path &)> action)
{
    const std::scoped_lock guard(actionLock);
    currentAction = std::move(action);
}

AfterEachCopy::~AfterEachCopy()
{
    const std::scoped_lock guard(actionLock);
    currentAction = nullptr;
}

} // namespace brumelo::test
