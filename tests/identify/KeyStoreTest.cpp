/*
 * Checks where the client key is kept: read from the settings file as a fallback, but saved only
 * to a keyring, here a real gnome-keyring-daemon on a session bus of the test's own.
 */
#include "identify/acoustid/AcoustIDSettingsStore.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

namespace brumelo::test {
namespace {

using namespace AcoustIDSettingsStore;

TEST(KeyStore, WithoutAKeyringReadsTheSettingsFileAndRefusesToSave)
{
    EXPECT_FALSE(await(loadClientKey()));
    const QByteArray stored = R"({"acoustidClientKey": " alt\n"})";
    makeFile(settingsFileURL(), stored);
    EXPECT_EQ(await(loadClientKey()), "alt");
    EXPECT_THAT(errorOf([] { await(saveClientKey("neu")); }), HasText("kein Schlüsselbund-Dienst"));
    EXPECT_EQ(readFile(settingsFileURL()), stored);

    // Damaged settings must raise an error rather than pass for a missing key.
    for (const char *broken : {"{", "[]", R"({"acoustidClientKey": 5})"}) {
        makeFile(settingsFileURL(), broken);
        EXPECT_THROW(await(loadClientKey()), AcoustIDError) << broken;
    }
}

TEST(KeyStore, KeepsTheKeyInARealKeyringOnly)
{
    startSessionBus();
    QProcess keyring;
    keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    keyring.write("password");
    // The daemon reads the password up to the end of its input.
    keyring.closeWriteChannel();
    // The guard also runs when the ASSERT below returns early.
    const auto stopKeyring = qScopeGuard([&] {
        keyring.kill();
        keyring.waitForFinished();
    });
    ASSERT_TRUE(waitUntil([] {
        return QDBusConnection::sessionBus()
            .interface()
            ->isServiceRegistered("org.freedesktop.secrets")
            .value();
    }));

    makeFile(settingsFileURL(), R"({"acoustidClientKey": "alt"})");
    EXPECT_EQ(await(loadClientKey()), "alt");
    await(saveClientKey(" neu\n"));
    EXPECT_EQ(await(loadClientKey()), "neu");
    // Saving to the keyring removes the old key from the file.
    EXPECT_EQ(readFile(settingsFileURL()), "{}");
    await(saveClientKey(" "));
    // The second blank save finds nothing left to delete and must still succeed.
    await(saveClientKey(""));
    EXPECT_FALSE(await(loadClientKey()));
}

} // namespace
} // namespace brumelo::test
