#pragma once

#include "base/Path.h"

#include <functional>

#include <gtest/gtest.h>
#include <sys/types.h>

namespace brumelo::test {

/// Runs `work` in a child process, which stops at the first file-system call that a `FailingFileSystem`
/// is asked about once `isFarEnough` holds, and kills it there with SIGKILL, as a crash or a user who
/// ends the program would. Succeeds where the child got that far; else says how it ended, or, where it
/// did not within a generous limit, where its threads wait.
testing::AssertionResult killedOnceFarEnough(const std::function<void()> &work,
                                             const std::function<bool()> &isFarEnough);

/// Looks at a child that runs until `isFarEnough` holds, and kills it there with SIGKILL. Succeeds where
/// a look saw it that far; else says how it ended, or, where it did neither within a generous limit,
/// where its threads waited.
testing::AssertionResult killedOnceSeenFarEnough(pid_t child, const std::function<bool()> &isFarEnough);

/// Reaps a child that was left to run its work to the end. Succeeds where it exited with the status 0;
/// else says how it ended, or, where it did not end within a generous limit, where its threads waited
/// before it was killed.
testing::AssertionResult endedWell(pid_t child);

} // namespace brumelo::test
