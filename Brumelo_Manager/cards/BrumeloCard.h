#pragma once

#include "cards/BrumeloModifier.h"
#include "cards/PlaybackMode.h"

#include <QByteArray>

namespace brumelo {

/// What an NFC card tells the box. On the card it is one block of 16 bytes: the cookie, the format
/// version, folder, code, `special`, `special2`, and zeros.
struct BrumeloCard
{
    static constexpr qsizetype blockSize = 16;
    static constexpr QByteArrayView cookie = "\x13\x37\xB3\x47";

    /// 0 on a modifier card.
    quint8 folder = 0;
    PlaybackMode mode = PlaybackMode::album;
    /// What these two mean depends on the mode or the modifier.
    quint8 special = 0;
    quint8 special2 = 0;
    /// When present, its code takes the place of the mode's.
    std::optional<BrumeloModifier> modifier = std::nullopt;

    static BrumeloCard forModifier(BrumeloModifier modifier, quint8 special = 0, quint8 special2 = 0);

    /// Nothing when the bytes are no card block.
    static std::optional<BrumeloCard> fromBytes(QByteArrayView bytes);

    QByteArray blockData() const;

    /// The image of a whole MIFARE Classic 1K card with this block, under a new random UID.
    QByteArray mifareClassicDump() const;

    /// The name of the modifier, or else of the mode.
    QString title() const;

    bool operator==(const BrumeloCard &) const = default;
};

} // namespace brumelo
