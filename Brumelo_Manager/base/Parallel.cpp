#include "base/Parallel.h"

#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace brumelo {

void forEachInParallel(std::size_t count, const IndexedWork &work, const IndexedWork &finished)
{
    std::vector<std::promise<void>> outcomes(count);
    std::atomic<std::size_t> next = 0;

    const auto takeWork = [&] {
        for (std::size_t index = 0; (index = next++) < count;) {
            try {
                work(index);
                outcomes[index].set_value();
            } catch (...) {
                next = count;
                outcomes[index].set_exception(std::current_exception());
            }
        }
    };

    // Leaving the function, also by an error, waits for the work that has begun.
    std::vector<std::jthread> workers;
    const auto workerCount = std::min<std::size_t>(count, QThread::idealThreadCount());
    while (workers.size() < workerCount)
        workers.emplace_back(takeWork);
    const auto startNoMore = qScopeGuard([&] { next = count; });

    for (std::size_t index = 0; index < count; ++index) {
        outcomes[index].get_future().get();
        if (finished)
            finished(index);
    }
}

} // namespace brumelo
