/*
 * Turns a card's settings into the block stored on it and back, and builds a whole card image
 * around that block. fromBytes reads the bytes in the order in which blockData writes them.
 * Modifier cards are made by forModifier on both paths, so that a card read back equals the one
 * written.
 */
#include "cards/BrumeloCard.h"

#include <QRandomGenerator>

namespace brumelo {

namespace {

constexpr quint8 formatVersion = 2;
constexpr qsizetype usedBytes = 9;

QByteArray manufacturerBlock()
{
    QByteArray block;
    char check = 0;
    // The byte after the four random UID bytes is their XOR, by which a reader checks the UID.
    for (int i = 0; i < 4; ++i) {
        block += char(QRandomGenerator::system()->bounded(256));
        check ^= block.back();
    }
    // The SAK and the ATQA of a Classic 1K card follow.
    return block + check + QByteArray::fromHex("08 04 00");
}

} // namespace

BrumeloCard BrumeloCard::forModifier(BrumeloModifier modifier, quint8 special, quint8 special2)
{
    // The modifier's code is looked up as a mode too, with admin where no mode has it. The block
    // does not store this mode separately, but operator== compares it.
    return {0, playbackModeFromCode(int(modifier)).value_or(PlaybackMode::admin), special, special2,
            modifier};
}

std::optional<BrumeloCard> BrumeloCard::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < usedBytes || !bytes.startsWith(cookie))
        return std::nullopt;

    const quint8 version = bytes[4];
    const quint8 folder = bytes[5];
    const quint8 code = bytes[6];
    const quint8 special = bytes[7];
    const quint8 special2 = bytes[8];
    // Older versions from 1 up are still read, though blockData writes only the current one.
    if (version == 0 || version > formatVersion)
        return std::nullopt;
    // Modifiers and modes share the code byte, and folder 0 tells them apart. A code in folder 0
    // that is no modifier is still tried as a mode.
    if (const auto modifier = modifierFromCode(code); modifier && folder == 0)
        return forModifier(*modifier, special, special2);
    if (const auto mode = playbackModeFromCode(code))
        return BrumeloCard{folder, *mode, special, special2};
    return std::nullopt;
}

QByteArray BrumeloCard::blockData() const
{
    const quint8 code = modifier ? quint8(*modifier) : quint8(mode);
    QByteArray block = cookie.toByteArray();
    for (const quint8 value : {formatVersion, folder, code, special, special2})
        block += char(value);
    return block.leftJustified(blockSize, '\0');
}

QByteArray BrumeloCard::mifareClassicDump() const
{
    constexpr int blockCount = 64;
    QByteArray dump(blockCount * blockSize, '\0');
    const auto put = [&](int block, const QByteArray &bytes) {
        dump.replace(block * blockSize, bytes.size(), bytes);
    };

    put(0, manufacturerBlock());
    put(4, blockData());
    // Every sector ends with its keys and access bits, here as they leave the factory.
    const QByteArray trailer = QByteArray::fromHex("FFFFFFFFFFFF FF0780 69 FFFFFFFFFFFF");
    // A sector has four blocks, so the trailers lie at 3, 7 and so on up to 63. Block 4, filled
    // above, is the first of the second sector.
    for (int block = 3; block < blockCount; block += 4)
        put(block, trailer);
    return dump;
}

QString BrumeloCard::title() const
{
    return modifier ? displayName(*modifier) : displayName(mode);
}

} // namespace brumelo
