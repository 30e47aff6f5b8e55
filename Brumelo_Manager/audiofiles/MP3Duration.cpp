/*
 * Finds the MPEG Layer III frames behind the ID3 tags and works out the playing time from them.
 * `audioOffset` steps over the tags and `frameAt` decodes one header, whose size leads to the
 * next. The duration comes from the encoder's frame count if there is one, else from the average
 * over a sample. File errors become an empty or false result.
 */
#include "audiofiles/MP3Duration.h"

#include "audiofiles/id3/TagReader.h"

#include <QtEndian>

namespace brumelo {

namespace {

constexpr qint64 sampleSize = 64 * 1024;

struct Frame
{
    qsizetype size;
    double seconds;
    /// Where an encoder's "Xing" or "Info" block would begin.
    qsizetype infoOffset;
};

quint32 wordAt(const QByteArray &bytes, qsizetype offset)
{
    // Past the end this gives 0, which `frameAt` rejects for its missing sync bits, so callers
    // need no bounds checks.
    return offset + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + offset) : 0;
}

std::optional<Frame> frameAt(const QByteArray &bytes, qsizetype offset)
{
    constexpr int mpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    constexpr int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    constexpr int frequencies[] = {44100, 48000, 32000, 0};
    constexpr int frequencyDivisors[] = {4, 0, 2, 1};

    const quint32 header = wordAt(bytes, offset);
    const bool isLayer3 = header >> 21 == 0x7ff && (header >> 17 & 3) == 1;
    const int divisor = frequencyDivisors[header >> 19 & 3];
    const bool isMpeg1 = divisor == 1;
    const int kilobits = (isMpeg1 ? mpeg1Rates : mpeg2Rates)[header >> 12 & 15];
    const int baseFrequency = frequencies[header >> 10 & 3];
    // Zeros in the tables mark reserved or unusable header values. Refusing them also prevents a
    // division by zero and ensures that each frame has a positive size, so loops over frames move
    // on.
    if (!isLayer3 || divisor == 0 || kilobits == 0 || baseFrequency == 0)
        return std::nullopt;

    const int frequency = baseFrequency / divisor;
    const int samples = isMpeg1 ? 1152 : 576;
    const bool isMono = (header >> 6 & 3) == 3;
    // For MPEG-1 at 128 kbit/s and 44100 Hz this is 1152 * 128 * 125 / 44100 = 417 bytes, or 418
    // with the padding bit. The info block follows the 4 header bytes and the side information,
    // whose length depends on version and channels.
    return Frame{.size = samples * kilobits * 125 / frequency + (header >> 9 & 1),
                 .seconds = double(samples) / frequency,
                 .infoOffset = isMpeg1 ? (isMono ? 21 : 36) : (isMono ? 13 : 21)};
}

qint64 audioOffset(const File &file)
{
    qint64 offset = 0;
    for (QByteArray tag;
         (tag = file.read(offset, id3::tagHeaderSize)).size() == id3::tagHeaderSize && tag.startsWith("ID3");)
        offset += id3::TagHeader{tag}.frameEnd();
    return offset;
}

/// 0 when the encoder left no count in the first frame.
quint32 notedFrameCount(const QByteArray &audio, const Frame &first)
{
    const QByteArray mark = audio.mid(first.infoOffset, 4);
    // The lowest flag bit tells whether the block holds a frame count at all.
    if ((mark == "Xing" || mark == "Info") && (wordAt(audio, first.infoOffset + 4) & 1))
        return wordAt(audio, first.infoOffset + 8);
    return audio.mid(36, 4) == "VBRI" ? wordAt(audio, 50) : 0;
}

double durationOf(const QByteArray &audio, const Frame &first, qint64 totalSize)
{
    if (const quint32 count = notedFrameCount(audio, first))
        return count * first.seconds;
    qsizetype size = 0;
    double seconds = 0;
    while (const auto frame = frameAt(audio, size)) {
        size += frame->size;
        seconds += frame->seconds;
    }
    // Extrapolates from the sample: 60,000 bytes lasting 3.75 seconds in 6,000,000 bytes of audio
    // give 375 seconds. `audio` must begin with a valid frame, else `size` would be 0.
    return seconds * double(totalSize) / double(size);
}

} // namespace

std::optional<double> readMP3Duration(const Path &url)
try {
    const File file = File::openForReading(url);
    const qint64 offset = audioOffset(file);
    const QByteArray sample = file.read(offset, sampleSize);
    for (qsizetype start = 0; start < sample.size(); ++start) {
        // Any data holds something that looks like one header; two in a row are audio.
        if (const auto first = frameAt(sample, start); first && frameAt(sample, start + first->size))
            return durationOf(sample.mid(start), *first, file.size() - offset - start);
    }
    return std::nullopt;
} catch (const FileError &) {
    return std::nullopt;
}

bool startsWithMP3Frames(const Path &url)
try {
    // The largest frame that `frameAt` accepts has 1441 bytes, so 32 of them take 46,112 and fit
    // in the sample. A file with fewer frames gives false.
    constexpr int convincingRun = 32;
    const File file = File::openForReading(url);
    const QByteArray sample = file.read(audioOffset(file), sampleSize);
    qsizetype offset = 0;
    for (int count = 0; count < convincingRun; ++count) {
        const auto frame = frameAt(sample, offset);
        if (!frame)
            return false;
        offset += frame->size;
    }
    return true;
} catch (const FileError &) {
    return false;
}

} // namespace brumelo
