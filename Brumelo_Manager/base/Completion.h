#pragma once

#include "base/Task.h"

#include <atomic>
#include <functional>
#include <memory>
#include <variant>

namespace brumelo {

/// Runs `action` on the main thread at its next turn. Actions run in the order they were posted.
void postToMainThread(std::function<void()> action);

/// The handle with which a callback ends a task made by `fromCallback`. It may be copied and used on
/// any thread, and only the first outcome counts. When the last copy goes without an outcome, the
/// task throws `Cancelled`, so that no task waits for ever.
template <typename T = void>
class Completion
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Outcome = std::variant<std::exception_ptr, Value>;

    Completion(Outcome &outcome, std::coroutine_handle<> waiting)
        : m_state(std::make_shared<State>(outcome, waiting))
    {
    }

    void resolve(Value value = {}) const
    {
        m_state->finish(Outcome(std::in_place_index<1>, std::move(value)));
    }
    void reject(std::exception_ptr error) const { m_state->finish(Outcome(std::in_place_index<0>, error)); }

    template <std::derived_from<std::exception> E>
    void reject(const E &error) const
    {
        reject(std::make_exception_ptr(error));
    }

private:
    struct State
    {
        Outcome &outcome;
        std::coroutine_handle<> waiting;
        std::atomic_flag isFinished;

        State(Outcome &outcome, std::coroutine_handle<> waiting) : outcome(outcome), waiting(waiting) {}

        ~State()
        {
            if (!isFinished.test())
                finish(Outcome(std::in_place_index<0>, std::make_exception_ptr(Cancelled())));
        }

        void finish(Outcome result)
        {
            if (isFinished.test_and_set())
                return;
            if (result.index() == 0)
                outcome.template emplace<0>(std::get<0>(std::move(result)));
            else
                outcome.template emplace<1>(std::get<1>(std::move(result)));
            postToMainThread(waiting);
        }
    };

    std::shared_ptr<State> m_state;
};

/// Turns work that reports through a callback into a task. `start` is called at once with the task's
/// `Completion` and must not throw. The task always goes on from the event loop, never from within
/// the callback.
template <typename T = void, typename Start>
Task<T> fromCallback(Start start)
{
    struct Suspension : std::suspend_always
    {
        Start &start;
        typename Completion<T>::Outcome &outcome;

        void await_suspend(std::coroutine_handle<> self) noexcept { start(Completion<T>(outcome, self)); }
    };

    typename Completion<T>::Outcome outcome;
    co_await Suspension{{}, start, outcome};
    if (outcome.index() == 0)
        std::rethrow_exception(std::get<0>(outcome));
    if constexpr (!std::is_void_v<T>)
        co_return std::get<1>(std::move(outcome));
}

} // namespace brumelo
