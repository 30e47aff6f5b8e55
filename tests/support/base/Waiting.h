#pragma once

#include "base/Task.h"

#include <chrono>
#include <functional>
#include <stdexcept>

namespace brumelo::test {

/// Makes every wait so many times longer, and look so many times less often.
void setMachineSlowness(int factor);

/// `limit`, made as many times longer as the machine is slower.
std::chrono::milliseconds onThisMachine(std::chrono::milliseconds limit);

/// Runs the event loop until `condition` holds. The limit is generous, since it only ends a test that
/// has failed anyway.
[[nodiscard]] bool waitUntil(const std::function<bool()> &condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(60));

/// Runs the event loop until no background work is left and deferred deletions are done.
void settle();

/// Runs the event loop until the task ends; gives its value or throws its error.
template <typename T>
T await(Task<T> task)
{
    if (!waitUntil([&] { return task.isDone(); }, std::chrono::seconds(200)))
        throw std::runtime_error("The task did not end.");
    return task.takeResult();
}

} // namespace brumelo::test
