#include "support/platform/KilledChild.h"

#include "base/Text.h"
#include "platform/files/Descriptor.h"
#include "support/base/Waiting.h"
#include "support/platform/FailingFileSystem.h"
#include "support/platform/QuietFork.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brumelo::test {

namespace {

/// What the child writes once it is far enough; before it ends otherwise, it writes why.
constexpr char reachedMark = '\x01';

constexpr std::chrono::seconds patience(60);

/// The child's side: never returns.
[[noreturn]] void runChild(const std::function<void()> &work, const std::function<bool()> &isFarEnough,
                           int reached)
{
    const auto say = [reached](const std::string &text) {
        [[maybe_unused]] const auto written = ::write(reached, text.data(), text.size());
    };
    const FailingFileSystem stopping([&](const Path &) {
        if (isFarEnough()) {
            say(std::string(1, reachedMark));
            for (;;)
                ::pause();
        }
        return 0;
    });
    std::string failure = "Its work ended before that.";
    try {
        work();
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "Its work threw something other than an exception.";
    }
    say(failure);
    // A failure must end the child here, not run the rest of the tests in it as well.
    ::_exit(1);
}

/// Until the child is far enough, has ended, or the limit is up.
std::string readUntilReached(int reached, const QDeadlineTimer &deadline)
{
    std::string said;
    while (said.empty() || said.front() != reachedMark) {
        pollfd ready{reached, POLLIN, 0};
        const auto left = std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max());
        const int polled = ::poll(&ready, 1, int(left));
        if (polled < 0 && errno == EINTR)
            continue;
        std::array<char, 512> buffer{};
        const ssize_t count = polled == 1 ? ::read(reached, buffer.data(), buffer.size()) : 0;
        if (count <= 0)
            break;
        said.append(buffer.data(), std::size_t(count));
    }
    return said;
}

QString procText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
}

/// Each thread by its name, and where the kernel has it wait.
QString whereItWaits(pid_t child)
{
    const QString tasks = formatted("/proc/%1/task/", child);
    QStringList threads;
    for (const QString &thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        threads << procText(tasks + thread + "/comm") + " in " + procText(tasks + thread + "/wchan");
    return threads.join(", ");
}

QString howItEnded(int status)
{
    if (WIFEXITED(status))
        return formatted("with the exit status %1", WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return formatted("killed by the signal %1 (%2)", WTERMSIG(status), ::strsignal(WTERMSIG(status)));
    return formatted("with the wait status %1", status);
}

std::string patienceText()
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(onThisMachine(patience)).count())
           + " s";
}

/// How a child that the parent looks at ended.
struct Reaping
{
    int status = 0;
    bool isSeenFarEnough = false;
    /// Where its threads waited, where it had not ended within the limit and was killed.
    std::optional<QString> waits;
};

/// Looks at the child until it ends, and kills it once `isFarEnough` holds, or once the limit is up.
/// Without `isFarEnough`, it only waits for the end, and leaves the processor to the child between looks.
Reaping reap(pid_t child, const std::function<bool()> &isFarEnough)
{
    using namespace std::chrono_literals;
    const QDeadlineTimer deadline(onThisMachine(patience));
    Reaping reaping;
    while (::waitpid(child, &reaping.status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            reaping.waits = whereItWaits(child);
            ::kill(child, SIGKILL);
            ::waitpid(child, &reaping.status, 0);
            break;
        }
        if (!isFarEnough)
            std::this_thread::sleep_for(1ms);
        else if (!reaping.isSeenFarEnough && isFarEnough())
            reaping.isSeenFarEnough = ::kill(child, SIGKILL) == 0;
    }
    return reaping;
}

} // namespace

testing::AssertionResult killedOnceFarEnough(const std::function<void()> &work,
                                             const std::function<bool()> &isFarEnough)
{
    // Closed on exec, so that a program that the child starts cannot hold the parent's read open.
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return testing::AssertionFailure() << "pipe2: " << std::strerror(errno);
    Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    const pid_t child = forkQuietly();
    if (child == 0) {
        reading = Descriptor();
        runChild(work, isFarEnough, writing.get());
    }
    writing = Descriptor();

    const QDeadlineTimer deadline(onThisMachine(patience));
    const std::string said = readUntilReached(reading.get(), deadline);
    const bool hasReached = !said.empty() && said.front() == reachedMark;
    const bool hasTimedOut = !hasReached && deadline.hasExpired();
    const QString waits = hasTimedOut ? whereItWaits(child) : QString();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (hasReached)
        return testing::AssertionSuccess();
    if (hasTimedOut)
        return testing::AssertionFailure() << "The child did not get far enough within " << patienceText()
                                           << ". Its threads wait: " << waits.toStdString();
    return testing::AssertionFailure() << "The child ended before it got far enough, "
                                       << howItEnded(status).toStdString() << ": " << said;
}

testing::AssertionResult killedOnceSeenFarEnough(pid_t child, const std::function<bool()> &isFarEnough)
{
    const Reaping reaping = reap(child, isFarEnough);
    if (reaping.isSeenFarEnough)
        return testing::AssertionSuccess();
    if (reaping.waits)
        return testing::AssertionFailure() << "The child did not get far enough within " << patienceText()
                                           << ". Its threads waited: " << reaping.waits->toStdString();
    return testing::AssertionFailure()
           << "The child ended before it got far enough, " << howItEnded(reaping.status).toStdString() << '.';
}

testing::AssertionResult endedWell(pid_t child)
{
    const Reaping reaping = reap(child, {});
    if (reaping.waits)
        return testing::AssertionFailure() << "The child did not end within " << patienceText()
                                           << ". Its threads waited: " << reaping.waits->toStdString();
    if (WIFEXITED(reaping.status) && WEXITSTATUS(reaping.status) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "The child ended " << howItEnded(reaping.status).toStdString() << '.';
}

} // namespace brumelo::test
