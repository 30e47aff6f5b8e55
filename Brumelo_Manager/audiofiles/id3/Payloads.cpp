/*
 * Translates the contents of ID3 frames, without their headers, to texts and pictures and back.
 * Decoding follows the encoding byte at the front of a payload, which sets both the character set
 * and the width of the terminator that separates the parts. Damaged input gives an empty optional
 * in most decoders, while a pair keeps its readable half. Texts are always written as
 * little-endian UTF-16 with a byte order mark.
 */
#include "audiofiles/id3/Payloads.h"

#include "audiofiles/id3/TagReader.h"

#include <QStringDecoder>
#include <QtEndian>

namespace brumelo::id3 {

namespace {

// The values are the encoding bytes of the ID3v2 format, 0 to 3, so the order must not change.
enum Encoding : char { latin1, utf16, utf16BigEndian, utf8 };

constexpr char frontCover = 3;

qsizetype terminatorSize(char encoding)
{
    return encoding == utf16 || encoding == utf16BigEndian ? 2 : 1;
}

/// Where the terminator of the text that begins at `start` lies.
std::optional<qsizetype> findTerminator(QByteArrayView bytes, qsizetype start, char encoding)
{
    const qsizetype step = terminatorSize(encoding);
    // Steps of two keep to whole UTF-16 units. In 41 00 00 00, an "A" and its terminator, a search
    // byte by byte would stop at 1, inside the letter; this one gives 2. With a step of one both
    // conditions look at the same byte.
    for (qsizetype position = start; position + step <= bytes.size(); position += step) {
        if (bytes[position] == 0 && bytes[position + step - 1] == 0)
            return position;
    }
    return std::nullopt;
}

std::optional<QString> decodeUtf16(QByteArrayView bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    // The mark decides the byte order, whichever of the two UTF-16 encodings was announced.
    // Without a mark the text is taken as big-endian.
    const bool isLittleEndian = bytes.startsWith("\xFF\xFE");
    if (isLittleEndian || bytes.startsWith("\xFE\xFF"))
        bytes = bytes.sliced(2);

    QString text(bytes.size() / 2, Qt::Uninitialized);
    if (isLittleEndian)
        qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    else
        qFromBigEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text.isValidUtf16() ? std::optional(text) : std::nullopt;
}

std::optional<QString> decode(QByteArrayView bytes, char encoding)
{
    if (encoding == latin1)
        return QString::fromLatin1(bytes);
    if (terminatorSize(encoding) == 2)
        return decodeUtf16(bytes);
    // An encoding byte above 3 also ends up here and passes only if the bytes are valid UTF-8.
    return bytes.isValidUtf8() ? std::optional(QString::fromUtf8(bytes)) : std::nullopt;
}

QByteArray markedUtf16(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.constData(), text.size(), bytes.data());
    return bytes.prepend("\xFF\xFE");
}

bool isInvisible(char32_t character)
{
    // Zero characters are control characters, so terminators at the end of a text count as
    // invisible. Ordinary spaces do not.
    const auto category = QChar::category(character);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

std::optional<QByteArray> mimeTypeOfPIC(QByteArrayView payload)
{
    if (payload.size() < smallestPicturePayload || !isAscii(payload.sliced(1, 3)))
        return std::nullopt;
    const QByteArray format = payload.sliced(1, 3).toByteArray().toLower();
    return "image/" + (format == "jpg" ? "jpeg" : format);
}

/// Both kinds of picture frame go on with the picture type, a description and the image.
std::optional<ID3Tag::Picture> pictureFrom(QByteArray payload, qsizetype typeOffset,
                                           const QByteArray &mimeType)
{
    const char encoding = payload.front();
    // The picture type takes the byte at `typeOffset`, and the description starts right after it.
    // The position found counts from the start of the payload, so all that precedes the image can
    // be removed in one step.
    const auto terminator = findTerminator(payload, typeOffset + 1, encoding);
    if (!terminator)
        return std::nullopt;
    payload.remove(0, *terminator + terminatorSize(encoding));
    if (payload.isEmpty())
        return std::nullopt;
    return ID3Tag::Picture{std::move(payload), QString::fromLatin1(mimeType)};
}

} // namespace

std::optional<QString> decodeText(QByteArrayView payload)
{
    const auto text = payload.isEmpty() ? std::nullopt : decode(payload.sliced(1), payload.front());
    return text ? std::optional(withoutInvisibleEnds(*text)) : std::nullopt;
}

QString withoutInvisibleEnds(QStringView text)
{
    // Each code point is tested once, but the view is cut in UTF-16 units, so one beyond U+FFFF
    // costs two.
    const QList<uint> characters = text.toUcs4();
    for (auto first = characters.begin(); first != characters.end() && isInvisible(*first); ++first)
        text = text.sliced(QChar::requiresSurrogates(*first) ? 2 : 1);
    // This loop runs over the same full list. The check for an empty view ends it when the first
    // loop has already removed everything.
    for (auto last = characters.rbegin(); !text.isEmpty() && isInvisible(*last); ++last)
        text.chop(QChar::requiresSurrogates(*last) ? 2 : 1);
    return text.toString();
}

std::optional<TextPair> decodePair(QByteArrayView payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    const char encoding = payload.front();
    const QByteArrayView body = payload.sliced(1);
    const auto terminator = findTerminator(body, 0, encoding);
    if (!terminator)
        return std::nullopt;
    // A half that does not decode becomes empty instead of failing the pair, so a damaged value
    // still leaves the description to go by.
    return TextPair{
        decode(body.first(*terminator), encoding).value_or(QString()),
        decode(body.sliced(*terminator + terminatorSize(encoding)), encoding).value_or(QString())};
}

std::optional<ID3Tag::Picture> decodeAPIC(QByteArray payload)
{
    // The MIME type is Latin-1 whatever the encoding byte says, so it ends at a single zero byte.
    // For "image/png" that byte is at 10 and the picture type at 11.
    const auto mimeEnd = findTerminator(payload, 1, latin1);
    if (payload.size() < smallestPicturePayload || !mimeEnd)
        return std::nullopt;
    const QByteArray mimeType = payload.sliced(1, *mimeEnd - 1);
    if (!isAscii(mimeType))
        return std::nullopt;
    return pictureFrom(std::move(payload), *mimeEnd + 1, mimeType.isEmpty() ? "image/jpeg" : mimeType);
}

std::optional<ID3Tag::Picture> decodePIC(QByteArray payload)
{
    const auto mimeType = mimeTypeOfPIC(payload);
    return mimeType ? pictureFrom(std::move(payload), picPrefixSize, *mimeType) : std::nullopt;
}

std::optional<QByteArray> apicPrefixFor(QByteArrayView picPayload)
{
    const auto mimeType = mimeTypeOfPIC(picPayload);
    // Stands in for the part of a PIC payload ahead of the picture type, from where both kinds of
    // frame are alike: 00 "JPG" becomes 00 "image/jpeg" 00.
    return mimeType ? std::optional<QByteArray>(picPayload.front() + *mimeType + '\0') : std::nullopt;
}

QByteArray encodeText(const QString &text)
{
    // "A" becomes 01 FF FE 41 00, with no terminator.
    return markedUtf16(text).prepend(char(utf16));
}

QByteArray encodePair(const TextPair &pair)
{
    // Two zero bytes end the description, as UTF-16 requires, and the value carries a byte order
    // mark of its own.
    return encodeText(pair.description) + '\0' + '\0' + markedUtf16(pair.value);
}

QByteArray encodeFrontCover(const ID3Tag::Picture &picture)
{
    // The description is empty, so its terminator follows the picture type directly. It is a
    // single byte because the encoding is UTF-8; with UTF-16 it would have to be two.
    return char(utf8) + picture.mimeType.toLatin1() + '\0' + frontCover + '\0' + picture.bytes;
}

} // namespace brumelo::id3
