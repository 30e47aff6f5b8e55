#pragma once

#include "base/SerialQueue.h"

#include <chrono>

namespace brumelo {

/// Keeps the requests to one service apart by the pause that the service asks for.
class RateGate
{
public:
    explicit RateGate(std::chrono::milliseconds interval) : m_interval(interval) {}

    /// Ends when the next request may leave. Callers pass in the order in which they came.
    Task<> wait();

private:
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_nextRequest;
    SerialQueue m_queue;
};

} // namespace brumelo
