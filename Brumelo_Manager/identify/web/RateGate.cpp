#include "identify/web/RateGate.h"

namespace brumelo {

Task<HttpResponse> RateGate::send(HttpRequest request)
{
    using Clock = std::chrono::steady_clock;

    // By the clock, so that a main thread that was held up meanwhile shortens no pause.
    auto turn = std::make_shared<SerialQueue::Turn>(co_await m_queue.enter());
    while (Clock::now() < m_nextRequest)
        co_await delay(std::chrono::ceil<std::chrono::milliseconds>(m_nextRequest - Clock::now()));

    // A new connection can hold a request back for a while, and the one after it may then reuse that
    // connection and arrive sooner; so the pause counts from when this one left. One that never left
    // counts from its failure.
    const auto left = [this, turn] {
        if (std::exchange(*turn, nullptr))
            m_nextRequest = Clock::now() + m_interval;
    };
    request.sent = left;
    const auto settle = qScopeGuard(left);
    co_return co_await fetch(std::move(request));
}

} // namespace brumelo
