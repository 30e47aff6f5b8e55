#pragma once

#include "base/Async.h"

#include <memory>

namespace brumelo {

/// Lets tasks take turns, in the order in which they asked. Used on the main thread.
class SerialQueue
{
public:
    /// While a copy of it lives, all later tasks wait.
    using Turn = std::shared_ptr<void>;

    SerialQueue();

    /// Waits for this task's turn, for a sequence of several steps. Not reentrant.
    Task<Turn> enter();

    /// Runs one blocking function in the background when its turn has come.
    template <typename Work>
    Task<std::invoke_result_t<Work &>> run(Work work)
    {
        const Turn turn = co_await enter();
        co_return co_await inBackground(std::move(work));
    }

    bool isIdle() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace brumelo
