/*
 * Reads, writes and deletes secrets through QtKeychain jobs, as coroutines. Each operation first
 * asks the session bus for a Secret Service, then runs one job and turns its error into a
 * `KeychainError`.
 */
#include "platform/keychain/Keychain.h"

#include "base/Async.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <qt6keychain/keychain.h>

namespace brumelo::keychain {

namespace {

Task<bool> isAvailable()
{
    // A service that is not running but that the bus can start on demand counts as available.
    // Without a session bus the interface is null, and the answer is no.
    return inBackground([] {
        const QString service = "org.freedesktop.secrets";
        const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        return bus
               && (bus->isServiceRegistered(service)
                   || bus->activatableServiceNames().value().contains(service));
    });
}

Task<> run(QKeychain::Job *job, QString account)
{
    // The job lives in the caller's coroutine frame and its result is read after it has finished,
    // so it must not delete itself.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(account);
    job->start();
    co_await signalled(job, &QKeychain::Job::finished);

    if (job->error() == QKeychain::AccessDeniedByUser || job->error() == QKeychain::AccessDenied)
        throw KeychainError("Der Zugriff auf den Schlüsselbund wurde verweigert.");
    // A missing entry passes as no failure; callers that care look at `job.error()` themselves, as
    // `read` does.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw KeychainError("Der Schlüsselbund meldet einen Fehler: " + job->errorString());
}

} // namespace

Task<std::optional<QString>> read(KeychainItem item)
{
    if (!co_await isAvailable())
        co_return std::nullopt;
    QKeychain::ReadPasswordJob job(item.service);
    co_await run(&job, item.account);
    co_return job.error() == QKeychain::NoError ? std::optional(job.textData()) : std::nullopt;
}

Task<> write(KeychainItem item, QString secret)
{
    // Unlike in `read`, a missing service is an error here, since the secret would otherwise be
    // lost silently.
    if (!co_await isAvailable())
        throw KeychainError(
            "Es läuft kein Schlüsselbund-Dienst. Installiere oder starte einen, zum Beispiel GNOME Keyring, und versuche es erneut.");
    QKeychain::WritePasswordJob job(item.service);
    job.setTextData(secret);
    co_await run(&job, item.account);
}

Task<> remove(KeychainItem item)
{
    // Deleting what is not there is an error to some keychains.
    if (!co_await read(item))
        co_return;
    QKeychain::DeletePasswordJob job(item.service);
    co_await run(&job, item.account);
}

} // namespace brumelo::keychain
