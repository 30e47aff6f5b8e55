#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace brumelo {

/// Takes the progress texts of blocking work, on that work's thread.
using ProgressSink = std::function<void(const QString &text)>;

/// Passes the texts of one operation on to the main thread, at most one every half second.
/// Copies share their clock, and each can serve as a `ProgressSink`.
class LibrarySyncProgressReporter
{
public:
    /// `show` is called on the main thread while `receiver` lives, and always before the result of the
    /// background work that reported.
    LibrarySyncProgressReporter(const QObject *receiver, ProgressSink show);

    /// Callable from any thread. A text that comes too early is dropped.
    void report(const QString &text) const;
    void operator()(const QString &text) const { report(text); }

private:
    struct Throttle;

    std::shared_ptr<Throttle> m_throttle;
    ProgressSink m_show;
};

} // namespace brumelo
