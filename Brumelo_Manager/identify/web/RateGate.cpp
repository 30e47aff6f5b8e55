#include "identify/web/RateGate.h"

namespace brumelo {

Task<> RateGate::wait()
{
    using Clock = std::chrono::steady_clock;

    // Counting from when a caller really passed keeps the pause even after the main thread was held up.
    const SerialQueue::Turn turn = co_await m_queue.enter();
    while (Clock::now() < m_nextRequest)
        co_await delay(std::chrono::ceil<std::chrono::milliseconds>(m_nextRequest - Clock::now()));
    m_nextRequest = Clock::now() + m_interval;
}

} // namespace brumelo
