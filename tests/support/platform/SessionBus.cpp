/*
 * Runs a private dbus-daemon on a randomly named abstract socket and passes its address on through
 * the environment, where later connections of this process look for it.
 */
#include "support/platform/SessionBus.h"

#include "support/platform/Sandbox.h"

#include <QProcess>
#include <QUuid>

namespace brumelo::test {

void startSessionBus()
{
    const Path configuration = makeFile(scratch("bus.conf"), R"(<busconfig>
        <type>session</type>
        <listen>unix:abstract=)" + QUuid::createUuid().toByteArray(QUuid::Id128)
                                                                 + R"(</listen>
        <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
    </busconfig>)");
    // Never deleted, since the destructor of `QProcess` would kill the daemon. The kernel ends it
    // instead, by the signal that `setpriv` arranges for its parent's death.
    static auto *const daemon = new QProcess;
    daemon->start("setpriv", {"--pdeathsig=KILL", "dbus-daemon", "--nofork", "--print-address",
                              "--config-file=" + toText(configuration)});
    if (!daemon->waitForReadyRead(60'000))
        throw std::runtime_error("dbus-daemon did not start.");
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon->readLine().trimmed());
}

} // namespace brumelo::test
