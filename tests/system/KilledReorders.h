#pragma once

#include "base/Path.h"

#include <functional>

/// Kills a process for real while it reorders a folder, as a crash does.
namespace brumelo::test {

/// How far a reorder has come: how many tracks wait in its staging folder, and whether they have begun
/// to leave it for their new names.
struct Progress
{
    int staged = 0;
    bool isTowardTargets = false;

    /// Grows with every move, into staging and out of it, so that a look that comes late still
    /// finds a point at or beyond the one it waits for.
    int moves(int tracks) const { return isTowardTargets ? 2 * tracks - staged : staged; }
};

Progress progressIn(const Path &folder);

/// Reverses the folder in a child process, and kills it once `isFarEnough`, or lets it finish.
void reverse(const Path &folder, const std::function<bool(Progress)> &isFarEnough = {});

} // namespace brumelo::test
