#include "base/Async.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"

#include <QApplication>

#include <gmock/gmock.h>

namespace {

using namespace brumelo;

/// Gives every test a sandbox and volumes of its own, and fails a test that loses a task's error.
class Isolation : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override
    {
        m_sandbox.emplace();
        m_volumes.emplace();
        setUnhandledErrorHandler(
            [](const QString &message) { ADD_FAILURE() << "Unhandled error: " << message.toStdString(); });
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        test::settle();
        m_volumes.reset();
        m_sandbox.reset();
    }

    std::optional<test::Sandbox> m_sandbox;
    std::optional<test::SimulatedVolumes> m_volumes;
};

} // namespace

// Libraries that keep memory for the life of the process, or are unloaded before the leak check.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libgst\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libdbus-1\nleak:libpulse\n";
}

extern "C" const char *__lsan_default_options()
{
    return "print_suppressions=0";
}

int main(int argc, char **argv)
{
    // Nothing reaches the developer's desktop. A test that needs a bus starts its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("PULSE_SERVER", "unix:/nonexistent");
    qputenv("PCSCLITE_CSOCK_NAME", "/nonexistent");
    qputenv("LC_ALL", "C.UTF-8");

    testing::InitGoogleMock(&argc, argv);
    const test::Sandbox outsideOfTests;
    const QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
    const int status = RUN_ALL_TESTS();
    // Ends the pool's threads while OpenSSL can still free what it keeps for each of them.
    waitForBackgroundWork();
    return status;
}
