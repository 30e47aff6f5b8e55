/*
 * Runs the update check against a loopback server, with feeds signed by a freshly made Ed25519
 * key, and catches opened packages instead of launching them. The fixture creates the key, gives
 * the public half to the Updater and serves a package. A test then publishes a feed and goes
 * either through the controller with its prompts or straight through findUpdate.
 */
#include "app/UpdateController.h"
#include "base/Json.h"
#include "base/Sha256.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "support/platform/LoopbackServer.h"
#include "support/platform/Sandbox.h"
#include "support/widgets/Driving.h"

#include <QDesktopServices>

namespace brumelo::test {
namespace {

class Installer : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by its name through the meta-object, so open must remain a slot that
    // takes a QUrl.
    Installer() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~Installer() override { QDesktopServices::unsetUrlHandler("file"); }

    QByteArrayList packages;

public slots:
    // Reads the file at once, so the list holds contents that can be compared with what the server
    // sent.
    void open(const QUrl &url) { packages << readFile(toPath(url.toLocalFile())); }
};

class Updates : public testing::Test
{
protected:
    static QByteArray openssl(const Arguments &arguments)
    {
        return runProcess("/usr/bin/openssl", arguments).output;
    }

    Updates()
    {
        openssl({"genpkey", "-algorithm", "ed25519", "-out", scratch("key")});
        // The DER form of an Ed25519 public key is 44 bytes long: a 12-byte header, then the 32
        // bytes of the key itself.
        const QByteArray publicKey =
            openssl({"pkey", "-in", scratch("key"), "-pubout", "-outform", "DER"}).right(32);
        updater = {server.url("/feed"), publicKey.toBase64(), QVersionNumber(1, 2, 0)};
        server.serve("/package", {.body = "Paket"});
    }

    QJsonObject signedFeed(const QString &version) const
    {
        const QString url = server.url("/package").toString();
        const QString sha256 = Sha256::of("Paket").toHex();
        // The signature covers version, address and checksum in this order, each followed by a
        // line break.
        const Path message =
            makeFile(scratch("message"), QString(version + '\n' + url + '\n' + sha256 + '\n').toUtf8());
        const QString signature =
            openssl({"pkeyutl", "-sign", "-inkey", scratch("key"), "-rawin", "-in", message}).toBase64();
        return {{"version", version}, {"url", url}, {"sha256", sha256}, {"signature", signature}};
    }

    void publish(const QJsonObject &feed)
    {
        server.serve("/feed", {.body = writeJson(feed, JsonStyle::compact)});
    }

    LoopbackServer server;
    Updater updater;
    Installer installer;
    QWidget window;
};

TEST_F(Updates, OffersANewerReleaseAtStartAndOpensOnlyAnIntactPackage)
{
    publish(signedFeed("1.10"));
    // The controller checks on its own when it is created, so the prompt appears without a call.
    // 1.10 is newer than 1.2.0 because 10 is compared with 2 as a number; as text it would sort
    // before it.
    UpdateController controller(&window, updater);
    answerPrompt("Laden und installieren");
    // The first round has to be over before another check can start.
    ASSERT_TRUE(waitUntil([&] { return controller.canCheckForUpdates(); }));

    // The feed stays as it was, so its signed checksum no longer fits the bytes served.
    server.serve("/package", {.body = "Etwas anderes"});
    controller.checkForUpdates();
    answerPrompt("Laden und installieren");
    EXPECT_THAT(answerPrompt("OK").message, HasText("Prüfsumme"));
    // The list still holds just the package from the first round.
    EXPECT_THAT(installer.packages, testing::ElementsAre("Paket"));
}

TEST_F(Updates, RefusesAForgedFeedAndAnOlderRelease)
{
    for (const auto &[member, value] :
         {std::pair{"version", "9"}, {"url", "http://127.0.0.1/x"}, {"sha256", "00"}, {"signature", ""}}) {
        // Starts from a valid feed each time and changes one member, so each refusal is due to
        // that member alone.
        QJsonObject forged = signedFeed("2.0");
        forged[member] = value;
        publish(forged);
        EXPECT_THROW(await(findUpdate(updater)), UpdateError) << member;
    }
    // Both feeds are signed correctly, but neither version is newer than the installed 1.2.0. That
    // is no error, just no update.
    for (const QString version : {"1.2", "1.1.9"}) {
        publish(signedFeed(version));
        EXPECT_FALSE(await(findUpdate(updater)));
    }
}

} // namespace
} // namespace brumelo::test

#include "UpdateTest.moc"
