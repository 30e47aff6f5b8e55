#pragma once

#include "base/Error.h"

#include <QObject>
#include <QPointer>
#include <QScopeGuard>

#include <coroutine>
#include <optional>
#include <utility>
#include <vector>

namespace brumelo {

template <typename T>
class Task;

/// Unwinds a task whose owner is gone. It is no std::exception, so that handlers, which would
/// touch the owner, do not see it. A coroutine therefore never has a `catch (...)`.
struct OwnerDestroyed
{
};

namespace detail {

class PromiseBase
{
public:
    std::suspend_never initial_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { m_error = std::current_exception(); }

    auto final_suspend() const noexcept
    {
        struct Finish : std::suspend_always
        {
            const PromiseBase &promise;

            std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) const noexcept
            {
                const std::coroutine_handle<> next = promise.m_awaiting;
                if (promise.m_isDetached)
                    self.destroy();
                return next;
            }
        };
        return Finish{{}, *this};
    }

    void resumeWhenDone(std::coroutine_handle<> awaiting) { m_awaiting = awaiting; }
    void detach() { m_isDetached = true; }
    void throwIfOwnerDestroyed() const;

protected:
    template <typename... Parameters>
    explicit PromiseBase(Parameters &...parameters)
    {
        (bindTo(parameters), ...);
    }

    /// Reports an error that nobody has taken.
    ~PromiseBase();

    void rethrowError();

private:
    template <typename Parameter>
    void bindTo(Parameter &parameter)
    {
        if constexpr (std::is_convertible_v<Parameter *, const QObject *>)
            m_owners.emplace_back(&parameter);
    }

    std::vector<QPointer<const QObject>> m_owners;
    std::coroutine_handle<> m_awaiting = std::noop_coroutine();
    std::exception_ptr m_error;
    bool m_isDetached = false;
};

template <typename T>
class Promise : public PromiseBase
{
public:
    explicit Promise(auto &...parameters) : PromiseBase(parameters...) {}

    Task<T> get_return_object() { return Task<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
    void return_value(T value) { m_value.emplace(std::move(value)); }

    T takeResult()
    {
        rethrowError();
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
};

template <>
class Promise<void> : public PromiseBase
{
public:
    explicit Promise(auto &...parameters) : PromiseBase(parameters...) {}

    Task<void> get_return_object();
    void return_void() const {}
    void takeResult() { rethrowError(); }
};

} // namespace detail

/// A coroutine on the main thread. It starts when it is called and is awaited at most once.
///
/// Its owners are `this` and every other QObject that it takes by reference. When one of them is
/// destroyed while the task waits, the task unwinds instead of going on (see also `onExit`).
/// Take all other parameters by value, and write coroutines as functions, never as lambdas.
///
/// The error of a task that is not awaited goes to `reportUnhandledError`, unless it is `Cancelled`.
template <typename T = void>
class [[nodiscard]] Task
{
public:
    using promise_type = detail::Promise<T>;

    explicit Task(std::coroutine_handle<promise_type> coroutine) : m_coroutine(coroutine) {}
    Task(Task &&other) noexcept : m_coroutine(std::exchange(other.m_coroutine, nullptr)) {}
    ~Task() { detach(); }

    /// Lets the task run on without anybody waiting for it.
    void detach()
    {
        const auto coroutine = std::exchange(m_coroutine, nullptr);
        if (coroutine && coroutine.done())
            coroutine.destroy();
        else if (coroutine)
            coroutine.promise().detach();
    }

    bool isDone() const { return m_coroutine.done(); }

    /// The value of a task that is done; throws its error.
    T takeResult() { return m_coroutine.promise().takeResult(); }

    auto operator co_await() { return Awaiter{*this}; }

private:
    struct Awaiter
    {
        Task &task;
        const detail::PromiseBase *awaiting = nullptr;

        bool await_ready() const { return false; }

        template <typename AwaitingPromise>
        bool await_suspend(std::coroutine_handle<AwaitingPromise> coroutine)
        {
            awaiting = &coroutine.promise();
            if (task.isDone())
                return false;
            task.m_coroutine.promise().resumeWhenDone(coroutine);
            return true;
        }

        T await_resume()
        {
            // The awaited task's error is then left untaken, and so is still reported.
            awaiting->throwIfOwnerDestroyed();
            return task.takeResult();
        }
    };

    std::coroutine_handle<promise_type> m_coroutine;
};

inline Task<void> detail::Promise<void>::get_return_object()
{
    return Task<void>(std::coroutine_handle<Promise>::from_promise(*this));
}

/// Runs `action` when the scope ends, unless `owner` is gone by then:
///
///     setBusy(true);
///     const auto idle = onExit(this, [this] { setBusy(false); });
template <typename Action>
[[nodiscard]] auto onExit(const QObject *owner, Action action)
{
    return qScopeGuard([owner = QPointer(owner), action = std::move(action)] {
        if (owner)
            action();
    });
}

} // namespace brumelo
