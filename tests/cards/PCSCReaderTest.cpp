/*
 * Checks PCSCReader by the commands that a simulated smart card receives and by the block it holds
 * afterwards. Card content travels as one 16-byte block, but the card's type decides whether the
 * reader authenticates first and how it splits the write. The service is shared with the reader,
 * so a test can exchange the card between two operations.
 */
#include "cards/PCSCReader.h"

#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/cards/SimulatedCard.h"

namespace brumelo::test {
namespace {

using Type = SimulatedCard::Type;

class PCSC : public testing::Test
{
protected:
    const std::shared_ptr<SimulatedSmartCards> service = std::make_shared<SimulatedSmartCards>();
    PCSCReader reader{service};
    const QString name = SimulatedSmartCards::readerName;
    const BrumeloCard content{5, PlaybackMode::albumRange, 3, 9};
};

TEST_F(PCSC, ClassicCardIsAuthenticatedBeforeEachAccess)
{
    const auto card = service->place(Type::classic);
    await(reader.write(content, name));
    const PCSCCardResult result = await(reader.read(name));

    EXPECT_EQ(result.uid, "04A1B2C3");
    EXPECT_EQ(result.card, content);
    // Key loading and authentication come again before the read, so the login of the write is not
    // reused. Fetching the UID needs neither. The data after the command header holds folder 05,
    // mode 08 and the range 03 to 09, padded with zeros to 16 bytes (hex 10).
    const QString loadKey = "FF 82 00 00 06 FF FF FF FF FF FF";
    const QString authenticate = "FF 86 00 00 05 01 00 04 60 00";
    EXPECT_THAT(card->takeCommands(),
                testing::ElementsAre(loadKey, authenticate,
                                     "FF D6 00 04 10 13 37 B3 47 02 05 08 03 09 00 00 00 00 00 00 00",
                                     "FF CA 00 00 00", loadKey, authenticate, "FF B0 00 04 10"));
}

TEST_F(PCSC, NTAGIsWrittenPageByPage)
{
    const auto card = service->place(Type::ntag);
    await(reader.write(content, name));

    EXPECT_EQ(await(reader.read(name)).card, content);
    // The 16 bytes go out as four writes of 4 bytes to pages 08 to 0B, while one read from page 08
    // fetches them all. No authentication takes place.
    EXPECT_THAT(card->takeCommands(),
                testing::ElementsAre("FF D6 00 08 04 13 37 B3 47", "FF D6 00 09 04 02 05 08 03",
                                     "FF D6 00 0A 04 09 00 00 00", "FF D6 00 0B 04 00 00 00 00",
                                     "FF CA 00 00 00", "FF B0 00 08 10"));
}

TEST_F(PCSC, ErasingIsVerified)
{
    const auto card = service->place(Type::classic, content.blockData());
    await(reader.erase(name));
    EXPECT_EQ(card->block(), QByteArray(16, '\0'));
    EXPECT_FALSE(await(reader.read(name)).card);

    // This card keeps its old block, so the erase must notice by itself that the data is still
    // there.
    service->place(Type::ntag, content.blockData())->dropWrites();
    EXPECT_EQ(errorOf([&] { await(reader.erase(name)); }), PCSCError::notErased().message());
}

TEST_F(PCSC, ReportsMissingAndUnsupportedCards)
{
    EXPECT_EQ(errorOf([&] { await(reader.read(name)); }), "Lege eine Karte auf den ausgewählten Reader.");

    const auto card = service->place(Type::other);
    EXPECT_EQ(errorOf([&] { await(reader.write(content, name)); }),
              "Dieser Kartentyp wird nicht unterstützt.");
    // The write is refused before any command is sent, whereas the read below does reach the card
    // and passes on the status it answers with.
    EXPECT_THAT(card->takeCommands(), testing::IsEmpty());
    EXPECT_EQ(errorOf([&] { await(reader.read(name)); }), "Kartenleser meldet Fehlerstatus 6300.");
}

TEST_F(PCSC, OperationsTakeTurns)
{
    service->place(Type::ntag);
    // Nothing awaits these writes. The read sees folder 50 only if it queues behind all of them
    // and they run in the order they were started.
    for (quint8 folder = 1; folder <= 50; ++folder)
        reader.write({folder}, name).detach();
    EXPECT_EQ(await(reader.read(name)).card, BrumeloCard{50});
}

TEST_F(PCSC, TellsTheFamilyFromTheATR)
{
    // The byte right after A0000003060300 decides, wherever that sequence stands in the ATR and
    // whatever follows. An ATR that ends with the sequence has no such byte and is unsupported.
    // fromHex skips the spaces.
    const std::pair<const char *, CardFamily> cases[] = {
        {"3B A0000003060300 02", CardFamily::mifareClassic},
        {"3B A0000003060300 26 00", CardFamily::mifareClassic},
        {"A0000003060300 03", CardFamily::ultralight},
        {"3B A0000003060300", CardFamily::unsupported},
        {"", CardFamily::unsupported},
    };
    for (const auto &[atr, family] : cases)
        EXPECT_EQ(PCSCReader::cardFamily(QByteArray::fromHex(atr)), family) << atr;
}

} // namespace
} // namespace brumelo::test
