#pragma once

#include "base/Path.h"

#include <functional>

#include <gtest/gtest.h>

namespace brumelo::test {

/// Runs `work` in a child process, which stops at the first file-system call that a `FailingFileSystem`
/// is asked about once `isFarEnough` holds, and kills it there with SIGKILL, as a crash or a user who
/// ends the program would. Succeeds where the child got that far; else says how it ended, or, where it
/// did not within a generous limit, where its threads wait.
testing::AssertionResult killedOnceFarEnough(const std::function<void()> &work,
                                             const std::function<bool()> &isFarEnough);

} // namespace brumelo::test
