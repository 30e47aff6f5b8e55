/*
 * Lets tests wait for asynchronous work by turning the event loop between looks at a condition.
 * One factor stretches both the time limits and the pauses.
 */
#include "support/base/Waiting.h"

#include "base/Async.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace brumelo::test {

namespace {

int slowness = 1;

void runPendingEvents()
{
    QCoreApplication::processEvents();
    // `processEvents` leaves deferred deletions alone when no event loop runs, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void setMachineSlowness(int factor)
{
    slowness = factor;
}

std::chrono::milliseconds onThisMachine(std::chrono::milliseconds limit)
{
    return limit * slowness;
}

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(onThisMachine(limit));
    // The condition is looked at before the deadline, so one that already holds succeeds even with
    // a limit of zero.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(500 * slowness);
        runPendingEvents();
    }
    return true;
}

void settle()
{
    runPendingEvents();
    EXPECT_TRUE(waitUntil([] { return !hasBackgroundWork(); })) << "Background work did not end.";
}

} // namespace brumelo::test
