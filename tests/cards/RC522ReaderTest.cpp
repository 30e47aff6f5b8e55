/*
 * Talks to a simulated RC522 over its serial port: commands go out as text lines, and events come
 * back as one JSON object per line. Connecting sends HELLO, and the protocol version learned there
 * decides which later commands are allowed. Tests compare the device's transcript to prove what
 * was sent, and replace its greeting, block or output to provoke failures. One operation runs at a
 * time, and its task ends with a card or an RC522ReaderError.
 */
#include "cards/rc522/RC522ReaderService.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/cards/SimulatedRC522.h"

namespace brumelo::test {
namespace {

class RC522 : public testing::Test
{
protected:
    RC522() { reader.refreshPorts(); }

    template <typename T>
    static QString failureOf(Task<T> task)
    {
        return errorOf<RC522ReaderError>([&] { await(std::move(task)); });
    }

    SimulatedRC522 device;
    RC522ReaderService reader{deviceFolder()};
    const BrumeloCard album{5, PlaybackMode::album};
    // 158 is 9E in hex, the value byte expected in the WRITEHEX line.
    const BrumeloCard sleepTimer = BrumeloCard::forModifier(BrumeloModifier::sleepTimer, 158);
};

TEST_F(RC522, Protocol2WritesReadsAndErasesBlocks)
{
    await(reader.connect());
    EXPECT_EQ(reader.status(), "RC522 verbunden · Protokoll v2.");

    EXPECT_EQ(await(reader.write(sleepTimer)),
              (RC522CardResult{"04A1B2C3", "MIFARE 1KB", sleepTimer, true, false}));
    EXPECT_EQ(reader.status(), "Karte geschrieben und verifiziert.");
    EXPECT_EQ(await(reader.read()).card, sleepTimer);
    EXPECT_TRUE(await(reader.erase()).isEmpty);
    EXPECT_EQ(device.received(), "HELLO\nWRITEHEX,1337B3470200019E0000000000000000\nREAD\nERASE\n");
}

TEST_F(RC522, Protocol1WritesOnlyFolderCards)
{
    // The version is fixed during the handshake, so it has to be set before connecting.
    device.protocol = 1;
    await(reader.connect());
    EXPECT_THAT(reader.status(), HasText("Firmware v1"));

    EXPECT_EQ(await(reader.write(album)).card, album);
    // Protocol 1 sends folder, mode and two values as numbers instead of a whole block. The three
    // refused operations leave no trace in the transcript, so they fail before anything is sent.
    const QString needsUpdate = RC522ReaderError::firmwareNeedsUpdate().message();
    EXPECT_EQ(failureOf(reader.write(sleepTimer)), needsUpdate);
    EXPECT_EQ(failureOf(reader.write({5, PlaybackMode::admin})), needsUpdate);
    EXPECT_EQ(failureOf(reader.erase()), needsUpdate);
    EXPECT_EQ(device.received(), "HELLO\nWRITE,5,2,0,0\n");
}

TEST_F(RC522, ACardThatKeptItsOldContentIsNotVerified)
{
    device.isFaulty = true;
    device.block = album.blockData();
    await(reader.connect());

    const QString failed = RC522ReaderError::verificationFailed().message();
    // Each card differs from the old content in one field: folder, mode, first value or second
    // value. A comparison that skipped one of them would let its card pass. Afterwards lastCard
    // still names what the device really holds.
    for (const BrumeloCard &card :
         {BrumeloCard{6, album.mode}, {5, PlaybackMode::party}, {5, album.mode, 1, 0}, {5, album.mode, 0, 1}})
        EXPECT_EQ(failureOf(reader.write(card)), failed);
    EXPECT_EQ(failureOf(reader.erase()), failed);
    EXPECT_EQ(reader.lastCard()->card, album);
}

TEST_F(RC522, FailedHandshakesCloseThePort)
{
    device.greeting = R"({"event":"error","message":"Kein Chip","code":7})"
                      "\n";
    EXPECT_EQ(failureOf(reader.connect()), "RC522 (7): Kein Chip");
    EXPECT_FALSE(reader.isConnected());

    // A ready event that names another reader does not complete the handshake. Until connecting
    // ends, a read is turned away at once, and the failure closes the port again.
    device.greeting = R"({"event":"ready","reader":"PN532"})"
                      "\n";
    auto connecting = reader.connect();
    EXPECT_EQ(failureOf(reader.read()), RC522ReaderError::notReady().message());
    EXPECT_EQ(failureOf(std::move(connecting)), RC522ReaderError::notReady().message());
    EXPECT_EQ(reader.status(), "Keine RC522-Antwort.");
    EXPECT_FALSE(reader.isConnected());
}

TEST_F(RC522, SurvivesNoiseSplitLinesAndWrongTypes)
{
    // Without a block there is no card to report, so the read stays pending and the test can feed
    // lines by hand. The second read is refused without sending another READ.
    device.block.reset();
    await(reader.connect());
    auto reading = reader.read();
    EXPECT_EQ(failureOf(reader.read()), "Der Leser wartet noch auf eine Karte.");
    EXPECT_EQ(device.received(), "HELLO\nREAD\n");
    // The overlong line, the array and the numeric event are skipped. The waiting event then
    // changes the status, which shows that reading went on, while the card event stays unfinished
    // until the next print.
    device.print(QByteArray(6000, 'x') + "\n[1]\n{\"event\":3}\n"
                 + R"({"event":"waiting","operation":"erase"})"
                   "\n"
                   R"({"event":"card","uid":"AB","cardType":4,"empty":"ja",)");
    ASSERT_TRUE(waitUntil([&] { return reader.status().contains("Löschen"); }));
    // Values of the wrong type or range do not spoil the card: the numeric cardType becomes
    // "Unbekannt", folder 261 ends up as 5 (261 − 256) and the special value 1e300 as 0, which
    // together equal the album card.
    device.print(R"("brumelo":true,"version":2,"folder":261,"mode":2,"special":1e300,"special2":0})"
                 "\n");
    EXPECT_EQ(await(std::move(reading)), (RC522CardResult{"AB", "Unbekannt", album, true, false}));

    // A card without a textual UID is an error, but a malformed error event still ends the read,
    // with a fallback text and no code. The connection survives both.
    const std::pair<QByteArray, QString> failures[] = {
        {R"({"event":"card","uid":5})", "Der RC522 hat ungültige Kartendaten zurückgegeben."},
        {R"({"event":"error","message":1,"code":"x"})", "RC522: Unbekannter Leserfehler"},
    };
    for (const auto &[line, message] : failures) {
        auto next = reader.read();
        device.print(line + '\n');
        EXPECT_EQ(failureOf(std::move(next)), message);
    }
}

TEST_F(RC522, UnpluggingEndsTheWaitForACard)
{
    device.block.reset();
    await(reader.connect());
    auto reading = reader.read();
    device.unplug();

    EXPECT_EQ(failureOf(std::move(reading)), "Der RC522-Leser ist nicht verbunden.");
    EXPECT_EQ(reader.status(), "Der serielle RC522-Port wurde getrennt.");
    EXPECT_THAT(failureOf(reader.connect()), HasText("kann nicht geöffnet werden"));
}

TEST_F(RC522, GivesUpWithoutACard)
{
    device.block.reset();
    // The fixture's own reader is not connected, so this second one with its short wait can have
    // the port.
    RC522ReaderService impatient(deviceFolder(), std::chrono::milliseconds(20));
    await(impatient.connect());
    EXPECT_EQ(failureOf(impatient.read()), RC522ReaderError::timeout().message());
}

} // namespace
} // namespace brumelo::test
