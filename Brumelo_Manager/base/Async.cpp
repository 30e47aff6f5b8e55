#include "base/Async.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace brumelo {

namespace {

std::atomic<int> outstandingWork = 0;

// Background functions mostly wait for disks and child processes, so the pool is not sized by cores.
class Pool : public QThreadPool
{
public:
    Pool() { setMaxThreadCount(64); }
};

QThreadPool &pool()
{
    static Pool instance;
    return instance;
}

} // namespace

void postToMainThread(std::function<void()> action)
{
    auto *application = QCoreApplication::instance();
    if (!application)
        return;
    ++outstandingWork;
    QMetaObject::invokeMethod(
        application,
        [action = std::move(action)] {
            action();
            --outstandingWork;
        },
        Qt::QueuedConnection);
}

void detail::startInBackground(std::function<void()> work)
{
    ++outstandingWork;
    pool().start([work = std::move(work)] {
        work();
        --outstandingWork;
    });
}

Task<> delay(std::chrono::milliseconds duration, std::stop_token stop)
{
    QTimer timer;
    std::optional<std::stop_callback<std::function<void()>>> onStop;
    co_await fromCallback([&](Completion<> done) {
        timer.callOnTimeout([done] { done.resolve(); });
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(std::max(duration, std::chrono::milliseconds::zero()));
        onStop.emplace(stop, [done] { done.resolve(); });
    });
    throwIfStopped(stop);
}

void throwIfStopped(const std::stop_token &stop)
{
    if (stop.stop_requested())
        throw Cancelled();
}

bool hasBackgroundWork()
{
    return outstandingWork > 0;
}

void waitForBackgroundWork()
{
    pool().waitForDone();
}

} // namespace brumelo
