#include "support/base/Waiting.h"

#include "base/Async.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace brumelo::test {

namespace {

void runPendingEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(500);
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
