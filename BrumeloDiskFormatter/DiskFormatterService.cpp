/*
 * Takes the requests from the bus, has polkit check their sender and does the work only after a
 * yes. Each slot wraps its work in a lambda and passes it to answerIfTrusted, which starts the
 * check and returns to the event loop; when the check has finished, the lambda runs and the list
 * it returns becomes the reply. The work blocks the event loop while it runs, which is what keeps
 * a second operation from starting in between.
 */
#include "DiskFormatterService.h"

#include "Authorization.h"
#include "CardErase.h"
#include "FormatError.h"
#include "ProtectedDirectory.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>

namespace brumelo::formatter {

bool DiskFormatterService::formatVolumeAtPath(const QString &volumePath, const QString &expectedVolumeUUID,
                                              QString &, QString &, QString &)
{
    // The texts are captured by value, because the references end with this call and the lambda
    // runs after it.
    answerIfTrusted([=](const Caller &caller) -> QVariantList {
        try {
            const ErasedCard card = formatVolume(volumePath, expectedVolumeUUID, caller);
            // The order is that of the declaration: the returned bool first, then the output
            // parameters. Both branches have to fill every place, or the reply would not fit the
            // declared signature.
            return {true, card.mountPath, card.volumeUUID, ""};
        } catch (const FormatError &error) {
            return {false, "", "", error.text()};
        }
    });
    return false;
}

bool DiskFormatterService::removeProtectedSystemDirectoryAtVolumePath(const QString &volumePath,
                                                                      const QString &expectedVolumeUUID,
                                                                      const QString &directoryName, QString &)
{
    answerIfTrusted([=](const Caller &) -> QVariantList {
        try {
            removeProtectedSystemDirectory(volumePath, expectedVolumeUUID, directoryName);
            return {true, ""};
        } catch (const FormatError &error) {
            return {false, error.text()};
        }
    });
    return false;
}

void DiskFormatterService::answerIfTrusted(const std::function<QVariantList(const Caller &)> &operation)
{
    // This keeps Qt from sending the slot's own false as the answer, so it has to happen before
    // the slot returns.
    setDelayedReply(true);
    auto *check = new QDBusPendingCallWatcher(checkAuthorization(message()), this);
    // The message and connection of the context belong to the current call, and another request
    // may have arrived when the check finishes. The lambda therefore holds copies of both.
    connect(check, &QDBusPendingCallWatcher::finished, this,
            [check, operation, request = message(), bus = connection()] {
                check->deleteLater();
                // A caller that has gone meanwhile has no user any more, and nothing is done for it.
                const QDBusReply<uint> user = bus.interface()->serviceUid(request.service());
                // Without a valid answer the process is 0, for which runAs finds no control group;
                // the program then stays in the group of this service.
                const QDBusReply<uint> process = bus.interface()->servicePid(request.service());
                if (check->isError() || !user.isValid())
                    bus.send(request.createErrorReply(QDBusError::AccessDenied,
                                                      "Die Berechtigung konnte nicht geprüft werden."));
                else if (!isTrustedClient(check->reply()))
                    bus.send(request.createErrorReply("app.vorlix.brumelo.Error.NotAuthorized",
                                                      "Die Berechtigung fehlt."));
                else
                    bus.send(request.createReply(operation({user.value(), pid_t(process.value())})));
            });
}

} // namespace brumelo::formatter
