#include "audiofiles/id3/TagReader.h"

#include <algorithm>

namespace brumelo::id3 {

namespace {

constexpr qint64 windowSize = 4096;

QByteArray readExactly(const File &file, qint64 offset, qint64 length)
{
    QByteArray bytes;
    bytes.reserve(length);
    file.readChunks(offset, length, [&](QByteArrayView chunk) { bytes += chunk; });
    return bytes;
}

} // namespace

qint64 bigEndian(QByteArrayView bytes)
{
    qint64 number = 0;
    for (const quint8 byte : bytes)
        number = number << 8 | byte;
    return number;
}

qint64 synchsafe(QByteArrayView bytes)
{
    qint64 number = 0;
    for (const quint8 byte : bytes)
        number = number << 7 | (byte & 0x7F);
    return number;
}

bool isSynchsafe(QByteArrayView bytes)
{
    return isAscii(bytes);
}

QByteArray synchsafeBytes(qint64 number)
{
    QByteArray bytes;
    for (const int shift : {21, 14, 7, 0})
        bytes += char(number >> shift & 0x7F);
    return bytes;
}

bool isAscii(QByteArrayView bytes)
{
    return std::ranges::all_of(bytes, [](quint8 byte) { return byte < 0x80; });
}

bool isZero(QByteArrayView bytes)
{
    return std::ranges::all_of(bytes, [](char byte) { return byte == 0; });
}

bool Frame::hasIDBetween(char first, char last) const
{
    return std::ranges::all_of(id, [=](quint8 byte) { return byte >= first && byte <= last; });
}

TagReader::TagReader(const File &file, qint64 fileSize) : m_file(file), m_fileSize(fileSize)
{
    if (fileSize < tagHeaderSize)
        return;
    if (const QByteArray start = bytes(0, tagHeaderSize); start.startsWith("ID3")) {
        m_header = TagHeader{start};
        m_frameEnd = std::min(m_header->frameEnd(), fileSize);
    }
}

std::optional<Frame> TagReader::frameAt(qint64 offset)
{
    if (!m_header)
        return std::nullopt;
    const int version = m_header->version();
    const qint64 headerSize = version == 2 ? 6 : 10;
    if (offset + headerSize > m_frameEnd)
        return std::nullopt;

    const QByteArray header = bytes(offset, headerSize);
    const int fieldSize = version == 2 ? 3 : 4;
    const auto size = QByteArrayView(header).sliced(fieldSize, fieldSize);
    return Frame{header, header.first(fieldSize), offset, version == 4 ? synchsafe(size) : bigEndian(size),
                 version};
}

std::optional<Frame> TagReader::nextFrame(qint64 offset)
{
    auto frame = frameAt(offset);
    // Some taggers leave empty frames behind; the frames after them are sound.
    while (frame && frame->size == 0 && frame->hasAcceptableID())
        frame = frameAt(frame->end());
    return frame && frame->size > 0 && frame->hasID() && holds(*frame) ? frame : std::nullopt;
}

QByteArray TagReader::bytes(qint64 offset, qint64 length)
{
    if (length > windowSize)
        return readExactly(m_file, offset, length);
    if (offset < m_windowOffset || offset + length > m_windowOffset + m_window.size()) {
        m_window = readExactly(m_file, offset, std::clamp(m_fileSize - offset, length, windowSize));
        m_windowOffset = offset;
    }
    return m_window.sliced(offset - m_windowOffset, length);
}

QByteArray TagReader::payloadStart(const Frame &frame, qint64 atMost)
{
    return bytes(frame.payloadOffset(), std::min(frame.size, atMost));
}

} // namespace brumelo::id3
