#pragma once

#include "audiofiles/ID3Tag.h"

#include <optional>

/// What is inside the frames that we understand.
namespace brumelo::id3 {

/// A text frame's text, without control and format characters at its ends.
std::optional<QString> decodeText(QByteArrayView payload);
QString withoutInvisibleEnds(QStringView text);

struct TextPair
{
    QString description;
    QString value;
};

/// A TXXX frame; nothing is trimmed.
std::optional<TextPair> decodePair(QByteArrayView payload);

/// An APIC frame, and the PIC frame of ID3v2.2.
std::optional<ID3Tag::Picture> decodeAPIC(QByteArray payload);
std::optional<ID3Tag::Picture> decodePIC(QByteArray payload);

/// A PIC payload begins with this many bytes that differ from an APIC payload; the rest is the same.
inline constexpr qint64 picPrefixSize = 4;
inline constexpr qint64 smallestPicturePayload = 6;

/// What takes the place of those bytes, given at least the first six of a PIC payload.
std::optional<QByteArray> apicPrefixFor(QByteArrayView picPayload);

QByteArray encodeText(const QString &text);
QByteArray encodePair(const TextPair &pair);
QByteArray encodeFrontCover(const ID3Tag::Picture &picture);

} // namespace brumelo::id3
