/*
 * Exercises coroutine tasks, the serial queue and the parallel loop across real threads, with
 * settle and await driving whatever has to come back to the test's thread. Short sleeps force the
 * unlucky order of events, so that a result which is right only by timing would show.
 */
#include "base/Async.h"
#include "base/Parallel.h"
#include "base/SerialQueue.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"

#include <QThread>

namespace brumelo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

struct OwnError : Error
{
    OwnError() : Error("Kaputt") {}
};

class Worker : public QObject
{
public:
    Task<> work(std::function<void()> blocking, std::shared_ptr<QStringList> steps)
    {
        // The guard reads the owner's name, so it must not run once the owner is gone. The steps
        // are shared because they outlive the worker.
        const auto touchesOwner = onExit(this, [this, steps] { *steps << "exit " + objectName(); });
        try {
            co_await inBackground(blocking);
            *steps << "resumed";
        } catch (const std::exception &) {
            *steps << "caught";
        }
    }
};

QStringList &collectUnhandledErrors()
{
    // The list is static because the handler stays installed after the test that set it; clearing
    // it separates the tests.
    static QStringList messages;
    messages.clear();
    setUnhandledErrorHandler([](const QString &message) { messages << message; });
    return messages;
}

TEST(Task, BringsValuesAndErrorsBackFromAnotherThread)
{
    EXPECT_NE(await(inBackground([] { return QThread::currentThread(); })), QThread::currentThread());
    EXPECT_EQ(*await(inBackground([] { return std::make_unique<int>(7); })), 7);
    EXPECT_THROW(await(inBackground([] { throw OwnError(); })), OwnError);
}

TEST(Task, ReportsAnErrorThatNobodyAwaitsButNoCancellation)
{
    const QStringList &unhandled = collectUnhandledErrors();
    inBackground([] { throw OwnError(); }).detach();
    inBackground([] { throw Cancelled(); }).detach();
    settle();
    EXPECT_THAT(unhandled, ElementsAre("Kaputt"));
}

TEST(Task, NeverResumesIntoADestroyedOwnerYetKeepsTheError)
{
    const QStringList &unhandled = collectUnhandledErrors();
    const auto steps = std::make_shared<QStringList>();
    {
        Worker worker;
        await(worker.work([] {}, steps));
        // Both detached tasks lose their worker before they can resume. Neither adds a step, not
        // even from its catch block, but the error still reaches the handler.
        worker.work([] {}, steps).detach();
        worker.work([] { throw OwnError(); }, steps).detach();
    }
    settle();
    EXPECT_THAT(*steps, ElementsAre("resumed", "exit "));
    EXPECT_THAT(unhandled, ElementsAre("Kaputt"));
}

TEST(Task, WaitingEndsWithItsSenderOrAStop)
{
    auto sender = std::make_unique<QObject>();
    auto renamed = signalled(sender.get(), &QObject::objectNameChanged);
    // The signal fires before anyone awaits it and still counts, as listening starts with the call
    // to signalled.
    sender->setObjectName("neu");
    await(std::move(renamed));

    auto orphaned = signalled(sender.get(), &QObject::objectNameChanged);
    sender.reset();
    EXPECT_THROW(await(std::move(orphaned)), Cancelled);

    std::stop_source source;
    auto pause = delay(1h, source.get_token());
    source.request_stop();
    EXPECT_THROW(await(std::move(pause)), Cancelled);
    await(delay(1ms));
}

TEST(SerialQueue, RunsInOrderAndGoesOnAfterAFailure)
{
    SerialQueue queue;
    std::vector<int> order;
    auto turn = await(queue.enter());
    auto failing = queue.run([&] {
        QThread::msleep(20);
        order.push_back(2);
        throw OwnError();
    });
    auto last = queue.run([&] { order.push_back(3); });
    settle();
    // While the turn is held neither job may start, even though settle gave them the chance, so 1
    // comes first.
    order.push_back(1);
    turn.reset();

    await(std::move(last));
    EXPECT_THROW(await(std::move(failing)), OwnError);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
    EXPECT_TRUE(queue.isIdle());
}

TEST(Parallel, ReportsAsAPlainLoopWould)
{
    std::vector<std::size_t> finished;
    const auto work = [](std::size_t index) {
        // Index 3 needs 10 ms and all later ones fail at once, yet the reported error is that of
        // the lowest failing index, and 0 to 2 are finished in order although 0 is slowest.
        QThread::msleep(index < 4 ? 40 - 10 * index : 0);
        if (index >= 3)
            throw Error(QString::number(index));
    };
    EXPECT_EQ(errorOf([&] { forEachInParallel(100, work, [&](auto index) { finished.push_back(index); }); }),
              "3");
    EXPECT_THAT(finished, ElementsAre(0, 1, 2));
}

} // namespace
} // namespace brumelo::test
