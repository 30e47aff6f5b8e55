#include "base/SerialQueue.h"

#include <deque>

namespace brumelo {

struct SerialQueue::State
{
    bool isTaken = false;
    std::deque<Completion<>> waiting;

    void passOn()
    {
        isTaken = !waiting.empty();
        if (isTaken) {
            waiting.front().resolve();
            waiting.pop_front();
        }
    }
};

SerialQueue::SerialQueue() : m_state(std::make_shared<State>()) {}

Task<SerialQueue::Turn> SerialQueue::enter()
{
    // The queue may be destroyed while tasks wait in it.
    const auto state = m_state;
    if (std::exchange(state->isTaken, true))
        co_await fromCallback([&](Completion<> done) { state->waiting.push_back(done); });
    co_return Turn(state.get(), [state](void *) { state->passOn(); });
}

bool SerialQueue::isIdle() const
{
    return !m_state->isTaken;
}

} // namespace brumelo
