#include "support/platform/QuietFork.h"

#include "base/Async.h"
#include "platform/files/Descriptor.h"
#include "support/base/Waiting.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brumelo::test {

namespace {

/// As Qt names it.
constexpr char dbusThreadName[] = "QDBusConnection";

/// As the kernel names them.
QStringList otherThreads()
{
    QStringList names;
    const QString self = QString::number(::gettid());
    for (const QString &thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/self/task/" + thread + "/comm");
        if (thread != self && name.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(name.readAll().trimmed());
    }
    return names;
}

/// One that Qt's thread for D-Bus serves. Asking for the session bus starts none: the tests name one.
QDBusConnection connectedBus()
{
    const QDBusConnection system = QDBusConnection::systemBus();
    return system.isConnected() ? system : QDBusConnection::sessionBus();
}

/// While it lives, the thread of `object` stays in a call from its event loop, where it holds no lock. It
/// waits there for the end of a socket, not on a condition variable: that the child could not even
/// destroy, since it keeps the record of a waiter that the child lacks.
class HeldThread
{
public:
    explicit HeldThread(QObject *object)
    {
        if (!object || object->thread() == QThread::currentThread())
            throw std::runtime_error("Qt's thread for D-Bus serves no connection.");
        std::array<int, 2> ends{};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
            throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
        m_end = Descriptor(ends[0]);
        QMetaObject::invokeMethod(
            object,
            [end = ends[1]] {
                [[maybe_unused]] const auto sent = ::send(end, "x", 1, MSG_NOSIGNAL);
                // Until every copy of the other end is closed: the parent's and the child's.
                char byte = 0;
                while (::recv(end, &byte, 1, 0) < 0 && errno == EINTR) {
                }
                ::close(end);
            },
            Qt::QueuedConnection);
        pollfd held{m_end.get(), POLLIN, 0};
        char byte = 0;
        const auto limit = int(onThisMachine(std::chrono::seconds(10)).count());
        if (::poll(&held, 1, limit) != 1 || ::recv(m_end.get(), &byte, 1, 0) != 1)
            throw std::runtime_error("Qt's thread for D-Bus did not take the call that holds it.");
    }

private:
    Descriptor m_end;
};

/// Those but Qt's for D-Bus, once they have ended: one that has returned may still be listed for a moment,
/// while the C library and GLib clean up after it, and so take their locks.
QStringList otherThreadsOnceEnded()
{
    const QDeadlineTimer deadline(onThisMachine(std::chrono::seconds(10)));
    QStringList others = otherThreads();
    while (others.size() > others.count(dbusThreadName) && !deadline.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        others = otherThreads();
    }
    return others;
}

} // namespace

pid_t forkQuietly()
{
    waitForBackgroundWork();
    QStringList others = otherThreadsOnceEnded();
    std::optional<HeldThread> dbus;
    // Only where it runs: asking for a connection would make one, and the thread with it.
    if (others.removeOne(dbusThreadName))
        dbus.emplace(connectedBus().interface());
    if (!others.isEmpty())
        throw std::runtime_error("A thread that a fork cannot hold still runs: "
                                 + others.join(", ").toStdString());
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    return child;
}

} // namespace brumelo::test
