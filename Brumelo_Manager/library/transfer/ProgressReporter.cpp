/*
 * Forwards progress texts to the main thread and drops those that follow too soon. One mutex
 * guards both the check and the new time, so two threads cannot pass together.
 */
#include "library/transfer/ProgressReporter.h"

#include "base/Async.h"

#include <mutex>

namespace brumelo {

struct LibrarySyncProgressReporter::Throttle
{
    using Clock = std::chrono::steady_clock;

    std::mutex lock;
    std::optional<Clock::time_point> lastReport;

    bool passes()
    {
        const std::scoped_lock guard(lock);
        const auto now = Clock::now();
        if (lastReport && now - *lastReport < std::chrono::milliseconds(500))
            return false;
        // Dropped texts do not move the time: of texts at 0, 300 and 600 ms, the first and third
        // pass.
        lastReport = now;
        return true;
    }
};

LibrarySyncProgressReporter::LibrarySyncProgressReporter(const QObject *receiver, ProgressSink show)
    : m_throttle(std::make_shared<Throttle>()), m_show(onMainThread(receiver, std::move(show)))
{
}

void LibrarySyncProgressReporter::report(const QString &text) const
{
    if (m_throttle->passes())
        m_show(text);
}

} // namespace brumelo
