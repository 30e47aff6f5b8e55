/*
 * Runs a benchmark's run function in a sandbox and supplies its measuring and waiting helpers.
 * Results pass through one printing function, which notes a missed limit in a shared flag; an
 * exception sets the same flag, and main turns it into the exit code. Memory figures come from the
 * kernel's status file for this process, and waiting means turning the event loop here, as the
 * application's own loop is never started.
 */
#include "bench/support/Bench.h"

#include "base/Async.h"
#include "base/Text.h"

#include <QApplication>

#include <fstream>
#include <iostream>

#include <malloc.h>

namespace brumelo::bench {

namespace {

bool anyShort = false;

void printLine(const QString &name, double value, const QString &unit, const QString &limit, bool isOk)
{
    anyShort |= !isOk;
    const QString line = name.leftJustified(64) + (decimalText(value, 2) + ' ' + unit).rightJustified(12)
                         + "   " + limit.leftJustified(18) + (isOk ? "ok" : "short");
    std::cout << line.toStdString() << std::endl;
}

// The field must include its colon, as words are compared whole. The kernel counts in units of
// 1024 bytes, the result in millions of bytes: 100000 becomes 102.4.
double statusMegabytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (double kilobytes = 0; word == field && status >> kilobytes)
            return kilobytes * 1024 / 1e6;
    }
    throw Error("The kernel does not report the memory in use.");
}

} // namespace

void expectAtMost(const QString &name, double value, double limit, const QString &unit)
{
    // The limit itself still passes. A value that is not a number fails, as it does in
    // expectAtLeast, because comparing it yields false.
    printLine(name, value, unit, formatted("at most %1", QString::number(limit)), value <= limit);
}

void expectAtLeast(const QString &name, double value, double limit, const QString &unit)
{
    printLine(name, value, unit, formatted("at least %1", QString::number(limit)), value >= limit);
}

void report(const QString &name, double value, const QString &unit)
{
    printLine(name, value, unit, "no limit", true);
}

double secondsOf(const std::function<void()> &action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestSecondsOf(int runs, const std::function<void()> &action, const std::function<void()> &prepare)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        best = std::min(best, secondsOf(action));
    }
    return best;
}

// Free heap memory is first given back to the system; otherwise the action could reuse pages that
// already count as resident, and its use would not show.
double extraMegabytesOf(const std::function<void()> &action)
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // Resets the peak.
    const double before = statusMegabytes("VmRSS:");
    action();
    return std::max(0.0, peakMegabytes() - before);
}

// Counts from the start of the process, or from the last reset by extraMegabytesOf.
double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

void runUntil(const std::function<bool()> &condition)
{
    // Waiting for events blocks until one arrives. This timer brings one every 5 ms, so a
    // condition that changes without an event is still noticed.
    QTimer wakeUp;
    wakeUp.start(5);
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // processEvents leaves objects passed to deleteLater alone when called outside a running
        // loop, so they would pile up here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

StallMeter::StallMeter()
{
    m_tick.callOnTimeout([this] { longestMilliseconds(); });
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.start(1);
    m_sinceTick.start();
}

double StallMeter::longestMilliseconds()
{
    // Called by each tick and by the reader. If the loop is blocked for 40 ms, the next call finds
    // about 40 ms since the last one; reading the result also counts a stall that no tick has
    // ended yet.
    m_longest = std::max(m_longest, static_cast<double>(m_sinceTick.nsecsElapsed()) / 1e6);
    m_sinceTick.start();
    return m_longest;
}

} // namespace brumelo::bench

int main(int argc, char **argv)
{
    using namespace brumelo;
    // Qt picks its platform when the application is constructed, so this must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("LC_ALL", "C.UTF-8");

    const test::Sandbox sandbox;
    const QApplication application(argc, argv);
    try {
        bench::run();
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        bench::anyShort = true;
    }
    // Background work must end while the application and the sandbox still exist.
    waitForBackgroundWork();
    return bench::anyShort ? 1 : 0;
}
