#pragma once

#include "base/Path.h"

#include <functional>

namespace brumelo::test {

/// Runs `work` in a child process, which stops at the first file-system call that a `FailingFileSystem`
/// is asked about once `isFarEnough` holds, and kills it there with SIGKILL, as a crash or a user who
/// ends the program would. Gives whether the child got that far.
bool killedOnceFarEnough(const std::function<void()> &work, const std::function<bool()> &isFarEnough);

} // namespace brumelo::test
