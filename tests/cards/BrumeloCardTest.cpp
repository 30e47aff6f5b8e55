/*
 * Fixes the bytes of a card: the data block in both directions, the input that must not pass for a
 * card, and the full dump around the block.
 */
#include "cards/BrumeloCard.h"

#include "support/base/Expectations.h"

namespace brumelo::test {
namespace {

using enum PlaybackMode;

TEST(BrumeloCard, EncodesAndDecodesItsBlock)
{
    // After four fixed bytes come the version, folder, mode and two values. A modifier takes the
    // place of the mode, so sleepTimer writes 01 where hoerspiel would stand, and 30 minutes
    // become 1E.
    const std::pair<BrumeloCard, const char *> cases[] = {
        {{5, album}, "1337B347 02 05 02 00 00"},
        {{99, audiobookRange, 3, 200}, "1337B347 02 63 10 03 C8"},
        {{0, admin}, "1337B347 02 00 FF 00 00"},
        {{0, quiz, 2, 1}, "1337B347 02 00 0C 02 01"},
        {{0, hoerspiel, 30, 0, BrumeloModifier::sleepTimer}, "1337B347 02 00 01 1E 00"},
        {{0, admin, 0, 0, BrumeloModifier::repeatSingle}, "1337B347 02 00 06 00 00"},
    };
    for (const auto &[card, digits] : cases) {
        const QByteArray bytes = QByteArray::fromHex(digits);
        EXPECT_EQ(card.blockData(), bytes + QByteArray(7, '\0'));
        EXPECT_EQ(BrumeloCard::fromBytes(bytes), card) << digits;
    }
    // Version 1 is still read, and bytes after the ninth are ignored.
    EXPECT_EQ(BrumeloCard::fromBytes(QByteArray::fromHex("1337B347 01 05 02 00 00 FF")),
              (BrumeloCard{5, album}));
}

TEST(BrumeloCard, OtherBytesAreNoCard)
{
    // Among these, 06 is refused because it is a modifier's number, which does not go with folder
    // 3.
    for (const char *digits :
         {"", "1337B347 02 05 02 00", "1337B348 02 05 02 00 00", "1337B347 00 05 02 00 00",
          "1337B347 03 05 02 00 00", "1337B347 02 03 06 00 00", "1337B347 02 03 11 00 00",
          "1337B347 02 00 00 00 00"})
        EXPECT_FALSE(BrumeloCard::fromBytes(QByteArray::fromHex(digits))) << digits;
}

TEST(BrumeloCard, DumpIsAFactoryCardWithTheBlockAndARandomUID)
{
    const BrumeloCard card{5, album};
    const QByteArray dump = card.mifareClassicDump();

    const QByteArray trailer = QByteArray::fromHex("FFFFFFFFFFFF FF078069 FFFFFFFFFFFF");
    // The UID is random, so it is taken from the dump, and its check byte is the XOR of the four.
    // Sixteen sectors of 64 bytes follow from the sum, with the card's block first in the second
    // sector.
    const QByteArray expected = dump.first(4) + char(dump[0] ^ dump[1] ^ dump[2] ^ dump[3])
                                + QByteArray::fromHex("080400") + QByteArray(40, '\0') + trailer
                                + card.blockData() + QByteArray(32, '\0') + trailer
                                + (QByteArray(48, '\0') + trailer).repeated(14);
    EXPECT_EQ(dump, expected);
    EXPECT_NE(card.mifareClassicDump().first(4), dump.first(4));
}

} // namespace
} // namespace brumelo::test
