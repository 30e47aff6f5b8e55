/*
 * Carries out the two privileged jobs on a card by calling a system service and turning its
 * untyped reply into a result or a `BrumeloDiskFormatError`. Both jobs take the same path:
 * `identityOf` refuses a volume that cannot be named reliably and yields the leading arguments,
 * `request` sends them and handles a service that is unreachable or not approved, and the job then
 * checks the number of values before it reads them. Failure of the job itself comes inside those
 * values, with a flag first and a reason last.
 */
#include "library/volumes/BrumeloDiskFormatterClient.h"

#include "base/Text.h"
#include "platform/host/HostWording.h"
#include "platform/volumes/DiskFormatterTransport.h"

namespace brumelo {

namespace {

using Failure = BrumeloDiskFormatError;

QString textOf(Failure::Case errorCase, const QString &detail)
{
    switch (errorCase) {
    case Failure::serviceUnavailable:
        return formatted("Der Brumelo-Systemdienst konnte nicht gestartet werden: %1", detail);
    case Failure::formatFailed:
        return formatted("Die SD-Karte konnte nicht formatiert werden: %1", detail);
    case Failure::protectedDirectoryRemoveFailed:
        return formatted("Der geschützte macOS-Systemordner konnte nicht entfernt werden: %1", detail);
    case Failure::missingVolumeIdentity:
        return "Die SD-Karte besitzt keine stabile Volume-Kennung und kann daher nicht sicher formatiert werden.";
    case Failure::approvalRequired:
        return hostText(
            "Der Brumelo-Systemdienst muss in den Systemeinstellungen freigegeben werden. Öffne dort Anmeldeobjekte und aktiviere den Brumelo Manager.");
    }
    // Each enumerator returns above, so a new one needs its own text there: reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

/// The arguments with which both methods begin.
QVariantList identityOf(const BrumeloMountedVolume &volume)
{
    // A missing UUID and an empty one are refused alike, which also makes the dereference below
    // valid.
    if (!volume.isRemovable || volume.volumeUUID.value_or("").isEmpty())
        throw Failure(Failure::missingVolumeIdentity);
    return {toText(volume.url), *volume.volumeUUID};
}

// Takes its parameters by value, because the coroutine must still own them after it has been
// suspended.
Task<QVariantList> request(QString method, QVariantList arguments)
{
    const DiskFormatterReply reply = co_await callDiskFormatter(method, arguments);
    if (reply.outcome == DiskFormatterReply::unreachable)
        throw Failure(Failure::serviceUnavailable, reply.reason);
    if (reply.outcome == DiskFormatterReply::notAuthorized) {
        openSettingsPane(SettingsPane::loginItems);
        throw Failure(Failure::approvalRequired);
    }
    co_return reply.values;
}

QString textOr(const QVariant &value, const QString &fallback)
{
    return value.toString().isEmpty() ? fallback : value.toString();
}

} // namespace

BrumeloDiskFormatError::BrumeloDiskFormatError(Case errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

Task<FormattedBrumeloVolume> BrumeloDiskFormatterClient::format(BrumeloMountedVolume volume)
{
    const QVariantList reply = co_await request("formatVolumeAtPath", identityOf(volume));
    // The four values are success, mount point, UUID and reason; the count guards the indexing
    // below.
    if (reply.size() != 4)
        throw Failure(Failure::serviceUnavailable, "Ungültige Verbindung zum Formatierdienst.");

    const FormattedBrumeloVolume card{toPath(reply[1].toString()), reply[2].toString()};
    // Reported success is not enough: without a new mount point and UUID the caller could not find
    // the card again.
    if (!reply[0].toBool() || card.mountURL.empty() || card.volumeUUID.isEmpty())
        throw Failure(Failure::formatFailed,
                      textOr(reply[3], "Der Formatierdienst hat keinen Grund gemeldet."));
    co_return card;
}

Task<> BrumeloDiskFormatterClient::removeProtectedSystemDirectory(QString name, BrumeloMountedVolume volume)
{
    // The whole name is compared, so a path such as "x/.fseventsd" never reaches the service.
    if (name != ".Spotlight-V100" && name != ".fseventsd")
        throw Failure(Failure::missingVolumeIdentity);

    const QVariantList reply =
        co_await request("removeProtectedSystemDirectoryAtVolumePath", identityOf(volume) << name);
    if (reply.size() != 2)
        throw Failure(Failure::serviceUnavailable, "Ungültige Verbindung zum Systemdienst.");
    if (!reply[0].toBool())
        throw Failure(Failure::protectedDirectoryRemoveFailed,
                      textOr(reply[1], "Der Systemdienst hat keinen Grund gemeldet."));
}

} // namespace brumelo
