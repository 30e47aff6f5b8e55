#pragma once

#include "base/Task.h"
#include "support/platform/Sandbox.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

/// A benchmark defines `run`. It is called inside a sandbox, with an offscreen application.
namespace brumelo::bench {

void run();

/// Each prints one line. A measure that misses its limit makes the program fail at its end.
void expectAtMost(const QString &name, double value, double limit, const QString &unit);
void expectAtLeast(const QString &name, double value, double limit, const QString &unit);
void report(const QString &name, double value, const QString &unit);

double secondsOf(const std::function<void()> &action);

/// The fastest of several runs, which is the one least disturbed. `prepare` is not timed.
double bestSecondsOf(int runs, const std::function<void()> &action,
                     const std::function<void()> &prepare = {});

/// By how much the resident memory rose, at its peak, while `action` ran.
double extraMegabytesOf(const std::function<void()> &action);
double peakMegabytes();

/// Runs the event loop until `condition` holds.
void runUntil(const std::function<bool()> &condition);

template <typename T>
T await(Task<T> task)
{
    runUntil([&] { return task.isDone(); });
    return task.takeResult();
}

/// Measures the longest time for which the event loop stood still during its life.
class StallMeter
{
public:
    StallMeter();
    double longestMilliseconds();

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

} // namespace brumelo::bench
