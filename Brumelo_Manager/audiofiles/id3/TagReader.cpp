#include "audiofiles/id3/TagReader.h"

#include <algorithm>

namespace brumelo::id3 {

namespace {

constexpr qint64 windowSize = 4096;
constexpr qint64 v24FrameHeaderSize = 10;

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

bool isBetween(QByteArrayView bytes, char first, char last)
{
    return std::ranges::all_of(bytes, [=](quint8 byte) { return byte >= first && byte <= last; });
}

QByteArray resynchronised(QByteArrayView bytes, std::vector<qint64> *removedZeros)
{
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        result += bytes[index];
        if (bytes[index] == '\xFF' && index + 1 < bytes.size() && bytes[index + 1] == 0) {
            if (removedZeros)
                removedZeros->push_back(result.size() - 1);
            ++index;
        }
    }
    return result;
}

bool Frame::hasIDBetween(char first, char last) const
{
    return isBetween(id, first, last);
}

TagReader::TagReader(const File &file, qint64 fileSize, std::vector<Cut> cuts)
    : m_file(file), m_fileSize(fileSize)
{
    if (fileSize < tagHeaderSize)
        return;
    // Most tags fit into the first window, so that a scan reads each file once.
    QByteArray start = bytes(0, tagHeaderSize);
    if (!start.startsWith("ID3"))
        return;
    m_header = TagHeader{start};
    if (!cuts.empty()) {
        qint64 cutLength = 0;
        for (const Cut &cut : cuts)
            cutLength += cut.length;
        m_header->bytes.replace(6, 4, synchsafeBytes(m_header->size() - cutLength));
        m_cuts = std::move(cuts);
        m_fileSize -= cutLength;
        m_window.clear();
    }
    m_frameEnd = std::min(m_header->frameEnd(), m_fileSize);
    m_rawFrameEnd = m_frameEnd;
    if (m_header->isWhollyUnsynchronised())
        resynchroniseFrames();
    findFirstFrame();
}

void TagReader::resynchroniseFrames()
{
    m_resynchronised =
        resynchronised(readFile(tagHeaderSize, m_rawFrameEnd - tagHeaderSize), &m_removedZeros);
    for (qint64 &offset : m_removedZeros)
        offset += tagHeaderSize;
    m_frameEnd = tagHeaderSize + m_resynchronised->size();
    m_window.clear();
}

void TagReader::findFirstFrame()
{
    if (!m_header->hasExtendedHeader())
        return;
    constexpr qint64 sizeField = 4;
    qint64 size = 0;
    if (tagHeaderSize + sizeField <= m_frameEnd) {
        // The size of an extended header counts its own four bytes only in ID3v2.4.
        const QByteArray field = bytes(tagHeaderSize, sizeField);
        size = m_header->version() == 4 ? synchsafe(field) : sizeField + bigEndian(field);
    }
    // A size that ends amid the header itself would have the walks take its zeros for the padding, and
    // the frames behind them would be lost to every rewrite.
    m_hasSoundExtendedHeader =
        size >= sizeField && tagHeaderSize + size <= m_frameEnd && looksLikeFrameAt(tagHeaderSize + size);
    m_firstFrame = m_hasSoundExtendedHeader ? tagHeaderSize + size : m_frameEnd;
}

qint64 TagReader::rawOffset(qint64 offset) const
{
    // A zero was taken out behind each of these bytes, so each that lies before the offset moves it on.
    return offset + (std::ranges::lower_bound(m_removedZeros, offset) - m_removedZeros.begin());
}

QByteArray TagReader::readExactly(qint64 offset, qint64 length) const
{
    if (!m_resynchronised)
        return readFile(offset, length);
    QByteArray bytes;
    const qint64 end = offset + length;
    if (offset < tagHeaderSize)
        bytes += readFile(offset, std::min(end, tagHeaderSize) - offset);
    const qint64 from = std::max(offset, tagHeaderSize);
    if (const qint64 to = std::min(end, m_frameEnd); from < to)
        bytes += m_resynchronised->sliced(from - tagHeaderSize, to - from);
    if (end > m_frameEnd) {
        const qint64 start = std::max(offset, m_frameEnd);
        bytes += readFile(rawOffset(start), end - start);
    }
    return bytes;
}

QByteArray TagReader::readFile(qint64 offset, qint64 length) const
{
    QByteArray bytes;
    bytes.reserve(length);
    const auto take = [&](qint64 from, qint64 count) {
        m_file.readChunks(from, count, [&](QByteArrayView chunk) { bytes += chunk; });
    };
    // What lies before a cut is read where it is, what lies after it that much further on.
    qint64 shift = 0;
    for (const Cut &cut : m_cuts) {
        const qint64 cutStart = cut.offset - shift;
        if (offset + length <= cutStart)
            break;
        if (offset < cutStart) {
            take(offset + shift, cutStart - offset);
            length -= cutStart - offset;
            offset = cutStart;
        }
        shift += cut.length;
    }
    take(offset + shift, length);
    return bytes;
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
    const auto field = QByteArrayView(header).sliced(fieldSize, fieldSize);
    const qint64 size = version == 4 ? v24SizeOf(offset + headerSize, field) : bigEndian(field);
    return Frame{
        header, header.first(fieldSize), offset, size, version, version == 4 && m_header->isUnsynchronised()};
}

/// ID3v2.4 wants frame sizes in seven bits a byte, but some taggers write plain numbers there, as ID3v2.3
/// has them. As the common tag libraries do, a size is read as the standard has it unless it cannot be,
/// or its end leads nowhere while the plain number's does.
qint64 TagReader::v24SizeOf(qint64 payloadOffset, QByteArrayView field)
{
    const qint64 plain = bigEndian(field);
    if (!isSynchsafe(field))
        return plain;
    const qint64 standard = synchsafe(field);
    if (plain == standard || payloadOffset + plain > m_frameEnd)
        return standard;
    // A tagger writes all sizes in one way. Where each, read as the standard has it, leads through the
    // tag, a plain number that leads on as well has landed on a frame by chance, as in about one
    // standard tag of a hundred.
    const qint64 frameOffset = payloadOffset - v24FrameHeaderSize;
    if (leadsOnReadingEach(frameOffset, SizeReading::standard))
        return standard;
    if (leadsOnReadingEach(frameOffset, SizeReading::plain))
        return plain;

    const bool standardLeadsOn = leadsOn(payloadOffset + standard);
    if (!leadsOn(payloadOffset + plain)) {
        if (standardLeadsOn)
            return standard;
        // The tag is damaged further on, and only the next header can tell.
        const bool isPlain =
            !looksLikeFrameAt(payloadOffset + standard) && looksLikeFrameAt(payloadOffset + plain);
        return isPlain ? plain : standard;
    }
    if (!standardLeadsOn)
        return plain;
    // A plain number that reaches only into the padding would swallow the frames between.
    if (endsFrames(payloadOffset + plain))
        return standard;
    throw UnclearFrameEnd();
}

/// Whether some reading of the sizes walks from here through whole frames to the padding or the end.
/// Without recursion, since a tag may hold millions of frames.
bool TagReader::leadsOn(qint64 start)
{
    std::vector<qint64> pending{start};
    while (!pending.empty()) {
        const qint64 offset = pending.back();
        if (m_leadsOn.contains(offset)) {
            pending.pop_back();
            continue;
        }
        bool isSound = endsFrames(offset);
        std::vector<qint64> unknown;
        for (const qint64 end : isSound ? std::vector<qint64>() : endsOfFrameAt(offset)) {
            if (const auto known = m_leadsOn.constFind(end); known != m_leadsOn.cend())
                isSound = isSound || *known;
            else
                unknown.push_back(end);
        }
        if (isSound || unknown.empty()) {
            m_leadsOn.insert(offset, isSound);
            pending.pop_back();
        } else {
            pending.insert(pending.end(), unknown.begin(), unknown.end());
        }
    }
    return m_leadsOn.value(start);
}

/// Whether frames from here, each size read in the one way, lead soundly to the padding or the end.
bool TagReader::leadsOnReadingEach(qint64 start, SizeReading reading)
{
    QHash<qint64, bool> &known = reading == SizeReading::plain ? m_leadsOnPlain : m_leadsOnStandard;
    std::vector<qint64> walked;
    bool isSound = false;
    for (std::optional<qint64> offset = start; offset; offset = endOfFrameAt(*offset, reading)) {
        if (const auto found = known.constFind(*offset); found != known.cend()) {
            isSound = *found;
            break;
        }
        walked.push_back(*offset);
        if (endsFrames(*offset)) {
            isSound = true;
            break;
        }
    }
    for (const qint64 offset : walked)
        known.insert(offset, isSound);
    return isSound;
}

std::optional<qint64> TagReader::endOfFrameAt(qint64 offset, SizeReading reading)
{
    if (offset + v24FrameHeaderSize > m_frameEnd)
        return std::nullopt;
    const QByteArray header = bytes(offset, v24FrameHeaderSize);
    const auto field = QByteArrayView(header).sliced(4, 4);
    if (!isBetween(header.first(4), '0', 'Z') || (reading == SizeReading::standard && !isSynchsafe(field)))
        return std::nullopt;
    const qint64 end =
        offset + v24FrameHeaderSize + (reading == SizeReading::plain ? bigEndian(field) : synchsafe(field));
    return end <= m_frameEnd ? std::optional(end) : std::nullopt;
}

/// Where an ID3v2.4 frame at `offset` may end inside the tag: none where no frame starts there.
std::vector<qint64> TagReader::endsOfFrameAt(qint64 offset)
{
    if (offset + v24FrameHeaderSize > m_frameEnd)
        return {};
    const QByteArray header = bytes(offset, v24FrameHeaderSize);
    if (!isBetween(header.first(4), '0', 'Z'))
        return {};
    const auto field = QByteArrayView(header).sliced(4, 4);
    std::vector<qint64> ends{offset + v24FrameHeaderSize + bigEndian(field)};
    if (isSynchsafe(field) && synchsafe(field) != bigEndian(field))
        ends.push_back(offset + v24FrameHeaderSize + synchsafe(field));
    std::erase_if(ends, [&](qint64 end) { return end > m_frameEnd; });
    return ends;
}

bool TagReader::endsFrames(qint64 offset)
{
    if (!m_paddingStart) {
        qint64 start = m_frameEnd;
        while (start > tagHeaderSize) {
            const qint64 chunkStart = std::max(tagHeaderSize, start - windowSize);
            const QByteArray chunk = readExactly(chunkStart, start - chunkStart);
            const auto last =
                std::ranges::find_if(chunk.crbegin(), chunk.crend(), [](char byte) { return byte; });
            start = chunkStart + (chunk.crend() - last);
            if (last != chunk.crend())
                break;
        }
        m_paddingStart = start;
    }
    return offset >= *m_paddingStart && offset <= m_frameEnd;
}

/// What the walks take for the next frame or the padding, without looking further.
bool TagReader::looksLikeFrameAt(qint64 offset)
{
    if (offset >= m_frameEnd)
        return offset == m_frameEnd;
    const QByteArray header = bytes(offset, std::min(v24FrameHeaderSize, m_frameEnd - offset));
    return isZero(header) || (header.size() == v24FrameHeaderSize && isBetween(header.first(4), '0', 'Z'));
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
    if (length > windowSize || m_resynchronised)
        return readExactly(offset, length);
    if (offset < m_windowOffset || offset + length > m_windowOffset + m_window.size()) {
        m_window = readExactly(offset, std::clamp(m_fileSize - offset, length, windowSize));
        m_windowOffset = offset;
    }
    return m_window.sliced(offset - m_windowOffset, length);
}

QByteArray TagReader::payload(const Frame &frame)
{
    QByteArray payload = bytes(frame.payloadOffset(), frame.size);
    if (frame.hasDataLengthIndicator())
        payload.remove(0, dataLengthIndicatorSize);
    return frame.isUnsynchronised() ? resynchronised(payload) : payload;
}

QByteArray TagReader::payloadStart(const Frame &frame, qint64 atMost)
{
    if (!frame.isStoredAsIs())
        return payload(frame).left(atMost);
    return bytes(frame.payloadOffset(), std::min(frame.size, atMost));
}

void TagReader::copy(qint64 offset, qint64 length, File &output)
{
    if (m_resynchronised || !m_cuts.empty())
        output.write(readExactly(offset, length));
    else
        output.append(m_file, offset, length);
}

} // namespace brumelo::id3
