#pragma once

#include "base/Completion.h"
#include "base/Task.h"

#include <chrono>
#include <stop_token>

namespace brumelo {

namespace detail {
void startInBackground(std::function<void()> work);
}

/// Runs a blocking function on another thread; the task gives its value or rethrows its error.
/// The function may outlive its caller, so it captures values, never `this` or references.
template <typename Work, typename Result = std::invoke_result_t<Work &>>
Task<Result> inBackground(Work work)
{
    return fromCallback<Result>([work = std::make_shared<Work>(std::move(work))](Completion<Result> done) {
        detail::startInBackground([work, done] {
            try {
                if constexpr (std::is_void_v<Result>) {
                    (*work)();
                    done.resolve();
                } else {
                    done.resolve((*work)());
                }
            } catch (...) {
                done.reject(std::current_exception());
            }
        });
    });
}

/// Ends after `duration`, or throws `Cancelled` as soon as a stop is requested.
Task<> delay(std::chrono::milliseconds duration, std::stop_token stop = {});

/// Ends when the signal is next emitted; throws `Cancelled` when the sender is destroyed first.
template <typename Sender, typename Signal>
Task<> signalled(const Sender *sender, Signal signal)
{
    return fromCallback([=](Completion<> done) {
        QObject::connect(sender, signal, sender, [done] { done.resolve(); }, Qt::SingleShotConnection);
    });
}

/// Wraps `action` for use on any thread, for progress reports: each call is passed on to the main
/// thread, and dropped there when `receiver` is gone. Calls arrive before their task's result.
template <typename Action>
auto onMainThread(const QObject *receiver, Action action)
{
    return [receiver = QPointer(receiver), action](auto... arguments) {
        postToMainThread([=] {
            if (receiver)
                action(arguments...);
        });
    };
}

void throwIfStopped(const std::stop_token &stop);

/// Whether background work is running, or has ended and its task has yet to go on.
bool hasBackgroundWork();

/// Blocks until no background function runs, so that quitting never cuts a file operation short.
void waitForBackgroundWork();

} // namespace brumelo
