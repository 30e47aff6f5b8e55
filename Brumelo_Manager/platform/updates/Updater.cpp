/*
 * Looks for a newer release in a signed feed, downloads its package and hands it to the desktop.
 * `findUpdate` checks the signature before it uses the version, address or checksum, and the
 * `Update` it returns carries that checksum on to `downloadUpdate`. So the signature covers the
 * package as well, through its SHA-256. Failures that this code detects are thrown as
 * `UpdateError` with a text for the user.
 */
#include "platform/updates/Updater.h"

#include "base/Async.h"
#include "base/Json.h"
#include "base/Sha256.h"
#include "base/Text.h"
#include "platform/BuildSettings.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "platform/web/Http.h"

#include <QDesktopServices>

#include <openssl/evp.h>

namespace brumelo {

namespace {

bool isSignedBy(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    const auto bytes = [](const QByteArray &array) {
        return reinterpret_cast<const unsigned char *>(array.constData());
    };
    // Gives null when the key is not 32 bytes long, so a malformed key ends as a failed check.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), publicKey.size()),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes the message itself, so no digest may be named and the message goes in whole.
    // OpenSSL reports errors with 0 or negative values; only 1 means that the signature matches.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
           && EVP_DigestVerify(context.get(), bytes(signature), signature.size(), bytes(message),
                               message.size())
                  == 1;
}

// The address is taken by value, because a reference could dangle once the coroutine is suspended.
Task<QByteArray> download(QUrl url, qint64 largest)
{
    const HttpResponse response = co_await fetch({.url = url, .largestAnswer = largest});
    if (!response.isSuccess())
        throw UpdateError(formatted("Der Update-Server antwortet mit HTTP-Status %1.", response.status));
    co_return response.body;
}

} // namespace

std::optional<Updater> Updater::fromBuildSettings()
{
    const Updater updater{QUrl(buildSettings::updateFeedURL, QUrl::StrictMode),
                          buildSettings::updatePublicKey, QVersionNumber::fromString(buildSettings::version)};
    // Strict parsing still accepts a relative address such as `updates/feed.json`, hence the
    // separate look at the scheme.
    if (!updater.feedURL.isValid() || updater.feedURL.scheme().isEmpty() || updater.publicKey.isEmpty())
        return std::nullopt;
    return updater;
}

Task<std::optional<Update>> findUpdate(Updater updater)
{
    const Json feed = Json::parse(co_await download(updater.feedURL, 100'000));
    const QString version = feed["version"].text();
    const QString url = feed["url"].text();
    const QString sha256 = feed["sha256"].text();
    // These exact bytes are signed: three lines in this order, each with its line feed, the last
    // one included. Any change here makes existing signatures fail.
    const QByteArray message = formatted("%1\n%2\n%3\n", version, url, sha256).toUtf8();
    if (!isSignedBy(QByteArray::fromBase64(updater.publicKey), message,
                    QByteArray::fromBase64(feed["signature"].text().toLatin1())))
        throw UpdateError("Die Signatur der Update-Informationen ist ungültig.");

    const Update update{QVersionNumber::fromString(version), QUrl(url),
                        QByteArray::fromHex(sha256.toLatin1())};
    // Without `normalized`, 2.0 would count as newer than 2. An older release in the feed gives
    // nothing, and so does a version text without a leading number.
    if (update.version.normalized() <= updater.currentVersion.normalized())
        co_return std::nullopt;
    co_return update;
}

Task<Path> downloadUpdate(Update update)
{
    const QByteArray content = co_await download(update.packageURL, 300'000'000);
    co_return co_await inBackground([update, content] {
        // The content is compared while it is still only in memory, so a package that does not
        // match never gets a file.
        if (Sha256::of(content) != update.sha256)
            throw UpdateError("Das geladene Update stimmt nicht mit seiner Prüfsumme überein.");
        TemporaryItem folder = TemporaryItem::privateFolder("brumelo-update-");
        // The name is built from the parsed numbers, not from the feed's text: "2.4.1-beta" gives
        // `brumelo-manager_2.4.1.deb`.
        const Path package = folder.path() / formatted("brumelo-manager_%1.deb", update.version.toString());
        writeFileAtomically(package, content);
        // Comes after the write, so that a folder whose write failed is not kept.
        folder.keep();
        return package;
    });
}

void openInstaller(const Path &package)
{
    // Success means only that the desktop took the request, not that the package was installed.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(toText(package))))
        throw UpdateError(formatted(
            "Es wurde kein Installationsprogramm gefunden. Das geprüfte Paket liegt unter %1.", package));
}

} // namespace brumelo
