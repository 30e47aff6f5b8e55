#pragma once

#include "base/SerialQueue.h"
#include "platform/web/Http.h"

#include <chrono>

namespace brumelo {

/// Keeps the requests to one service apart by the pause that the service asks for, counted from when
/// each request really left, as the service sees them arrive.
class RateGate
{
public:
    explicit RateGate(std::chrono::milliseconds interval) : m_interval(interval) {}

    /// Sends `request` through `fetch` once the pause since the previous one has passed. Callers pass
    /// in the order in which they came, each as soon as the one before has left.
    Task<HttpResponse> send(HttpRequest request);

private:
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_nextRequest;
    SerialQueue m_queue;
};

} // namespace brumelo
