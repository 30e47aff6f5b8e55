/*
 * Sends one call to the disk formatter on the system bus and sorts the result into three outcomes.
 * An answer carries the returned values, a refused authorization carries nothing more, and any
 * other error becomes `unreachable` with a reason for the user from `reasonOf`.
 */
#include "platform/volumes/DiskFormatterTransport.h"

#include "base/Async.h"
#include "platform/host/Packages.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <climits>

namespace brumelo {

namespace {

QString reasonOf(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        // Where the package is installed, a plain install does nothing: its files have to come again.
        return isPackageInstalled("brumelo-manager")
                   ? "Er fehlt, obwohl das Paket brumelo-manager installiert ist, das ihn mitbringt. Installiere es erneut: „sudo apt install --reinstall brumelo-manager“."
                   : "Er ist auf diesem Computer nicht installiert. Installiere das Debian-Paket brumelo-manager, das ihn mitbringt.";
    case QDBusError::Disconnected:
        return "Der Systembus ist nicht erreichbar.";
    // The call has no time limit, so this is not a timeout: the service left the bus before it
    // answered.
    case QDBusError::NoReply:
        return "Er wurde beendet, ohne zu antworten.";
    default:
        return error.message();
    }
}

} // namespace

Task<DiskFormatterReply> callDiskFormatter(QString method, QVariantList arguments)
{
    auto request = QDBusMessage::createMethodCall("app.vorlix.brumelo.diskformatter",
                                                  "/app/vorlix/brumelo/diskformatter",
                                                  "app.vorlix.brumelo.BrumeloDiskFormatterXPC", method);
    request.setArguments(arguments);
    // Lets the service have the user asked for a password; without this flag it would be expected
    // to refuse at once.
    request.setInteractiveAuthorizationAllowed(true);

    // `INT_MAX` stands for no time limit in D-Bus. The default of some seconds would run out while
    // the user types.
    const QDBusPendingCallWatcher call(QDBusConnection::systemBus().asyncCall(request, INT_MAX));
    // Without a system bus the call has already failed here, and no signal would come to end the
    // wait.
    if (!call.isFinished())
        co_await signalled(&call, &QDBusPendingCallWatcher::finished);

    if (!call.isError())
        co_return {.outcome = DiskFormatterReply::answered, .values = call.reply().arguments()};
    // Qt has no error type for the service's own names, so the name itself is compared.
    if (call.error().name() == "app.vorlix.brumelo.Error.NotAuthorized")
        co_return {.outcome = DiskFormatterReply::notAuthorized};
    co_return {.outcome = DiskFormatterReply::unreachable, .reason = reasonOf(call.error())};
}

} // namespace brumelo
