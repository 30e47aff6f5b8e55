/*
 * Builds audio files, ID3 tags and images for tests, and reads files back through ffmpeg. Tones
 * come from ffmpeg, while tags are put together byte by byte: `numberBytes` encodes sizes,
 * `id3Frame` wraps a payload, and `id3Tag` wraps the joined frames. The noise has fixed seeds, so
 * repeated runs draw the same values.
 */
#include "support/audiofiles/AudioFixtures.h"

#include "audiofiles/MediaTool.h"
#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "support/platform/Sandbox.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace brumelo::test {

namespace {

/// The real one, also in a test that has put a script in its place.
QByteArray runFFmpeg(const Arguments &arguments, const MediaTool::RunOptions &options = {})
{
    return MediaTool::run(resourcesBesideExecutable() / "ffmpeg",
                          Arguments{"-nostdin", "-hide_banner"} + arguments, options);
}

// Gives the lowest `count` groups of bits, highest first; what does not fit is dropped. With 8
// bits, 305 in four bytes is 00 00 01 31. With 7 bits, the synchsafe form, it is 00 00 02 31,
// since 305 = 2 * 128 + 49.
QByteArray numberBytes(qint64 number, int count, int bitsPerByte = 8)
{
    QByteArray bytes;
    while (count-- > 0)
        bytes += char(number >> (count * bitsPerByte) & ((1 << bitsPerByte) - 1));
    return bytes;
}

} // namespace

Path makeTone(const Path &path, const Tone &tone)
{
    createDirectories(path.parent_path());
    const QString sine =
        formatted("sine=frequency=%1:duration=%2", tone.frequency, decimalText(tone.seconds, 3));
    // The tone's options stand between the input and the path, where ffmpeg applies them to the
    // output.
    runFFmpeg(Arguments{"-y", "-f", "lavfi", "-i", sine, "-ac", "2"} + tone.options + Arguments{path});
    return path;
}

Path makeSuspiciousMP3(const Path &path)
{
    return makeTone(path, {.options = {"-write_xing", "0"}});
}

Path makeDamagedMP3(const Path &path)
{
    QByteArray bytes = readFile(makeTone(path, {.seconds = 3}));
    QRandomGenerator noise(1);
    // Overwrites in place, so the file keeps its length and its intact start. The second half must
    // hold at least 3000 bytes, which is why the tone is longer than the default.
    std::generate_n(bytes.begin() + bytes.size() / 2, 3000, [&] { return char(noise.bounded(256)); });
    return makeFile(path, bytes);
}

// A frame without padding takes 144 * 128000 / 44100 = 417 bytes, rounded down. Ten frames of 1152
// samples last 0.26 seconds.
QByteArray silentAudio()
{
    // MPEG-1 layer III, 128 kb/s, 44.1 kHz.
    return QByteArray("\xFF\xFB\x90").leftJustified(417, '\0').repeated(10);
}

QByteArray taggedMP3(const TrackMetadata &metadata, const QByteArray &cover, const QByteArray &audio)
{
    QByteArray frames;
    const auto add = [&](const char *id, const QString &value, const QString &description = {}) {
        // A TXXX frame holds its description, a zero and then the value. The 3 put in front of the
        // text marks it as UTF-8.
        const QString text = description.isEmpty() ? value : description + QChar(0) + value;
        if (!value.isEmpty())
            frames += id3Frame(id, '\3' + text.toUtf8());
    };
    add("TIT2", metadata.title);
    add("TPE1", metadata.artist);
    add("TALB", metadata.album);
    add("TPE2", metadata.albumArtist);
    add("TRCK", metadata.trackNumber);
    add("TPOS", metadata.discNumber);
    add("TYER", metadata.year);
    add("TCON", metadata.genre);
    add("TXXX", metadata.acoustID, "Acoustid Id");
    add("TXXX", metadata.musicBrainzRecordingID, "MusicBrainz Recording Id");
    add("TXXX", metadata.musicBrainzReleaseID, "MusicBrainz Album Id");
    if (!cover.isEmpty())
        frames += id3Frame("APIC", picturePayload(cover));
    return id3Tag(frames) + audio;
}

Path makeTaggedMP3(const Path &path, const TrackMetadata &metadata, const QByteArray &cover)
{
    return makeFile(path, taggedMP3(metadata, cover));
}

QByteArray coverImage(QColor colour, QSize size, const char *format)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// In version 2 a frame has a three-byte size and no flags, so `flags` is ignored and `id` must
// have three letters. Version 4 stores the size synchsafe. In each version it counts the payload
// without the header.
QByteArray id3Frame(const QByteArray &id, const QByteArray &payload, int version, quint16 flags)
{
    if (version == 2)
        return id + numberBytes(payload.size(), 3) + payload;
    return id + numberBytes(payload.size(), 4, version == 4 ? 7 : 8) + numberBytes(flags, 2) + payload;
}

QByteArray id3Tag(const QByteArray &frames, int version, quint8 flags)
{
    // The tag's size is synchsafe in every version, unlike the frame sizes, and leaves out the
    // header and footer of ten bytes each.
    const QByteArray rest = numberBytes(version, 1) + '\0' + char(flags) + numberBytes(frames.size(), 4, 7);
    const bool hasFooter = version == 4 && flags & 0x10;
    return "ID3" + rest + frames + (hasFooter ? QByteArray("3DI" + rest) : QByteArray());
}

QByteArray picturePayload(const QByteArray &image, const QByteArray &mimeType)
{
    // Text encoding 0, the MIME type with its closing zero, picture type 3 for the front cover,
    // and an empty description, which is just its closing zero.
    return '\0' + mimeType + '\0' + '\3' + '\0' + image;
}

QByteArray unsynchronised(const QByteArray &bytes)
{
    QByteArray result;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        result += bytes[index];
        // The end counts as a following zero. FF E0 becomes FF 00 E0, FF 00 becomes FF 00 00, a
        // last FF becomes FF 00, and FF 41 stays.
        const quint8 next = index + 1 < bytes.size() ? quint8(bytes[index + 1]) : 0;
        if (quint8(bytes[index]) == 0xFF && (next >= 0xE0 || next == 0))
            result += '\0';
    }
    return result;
}

namespace {

// Noise hardly compresses, so the size of the result grows with `edge`.
QByteArray halfNoiseJPEG(int edge)
{
    QImage image(edge, edge, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QRandomGenerator noise(7);
    for (int y = 0; y < edge / 2; ++y) {
        for (int x = 0; x < edge; ++x)
            image.setPixel(x, y, noise.generate());
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return buffer.data();
}

} // namespace

QByteArray PlainSizedTag::of(const QByteArray &frames)
{
    // The padding lies inside the tag, so the tag's size counts it.
    return id3Tag(frames + QByteArray(300, '\0'), 4);
}

PlainSizedTag plainSizedTag(bool isUnclear)
{
    PlainSizedTag tag;
    // From 36000 (0x8CA0) up to 0xFFFF, the upper of the two size bytes is at least 0x8C and so
    // has its high bit set. The payload adds 14 bytes to the image.
    for (int edge = 100; tag.image.size() < 36000; edge += 10)
        tag.image = halfNoiseJPEG(edge);
    Q_ASSERT(tag.image.size() < 0x10000);

    // 305 bytes: 00 00 01 31, which reads as 177 when synchsafe, in the middle of the text.
    QByteArray comment =
        QByteArray("\0deu\0", 5) + QByteArray("ein langer Kommentar, ").repeated(14).left(300);
    // The header at 128 takes 10 bytes and its frame 118, which ends at 256. The note's payload is
    // 1000 bytes, stored as 00 00 07 68. Read as a plain number that is 1896, more than the note
    // and the 300 bytes of padding have left.
    if (isUnclear) {
        // 256 bytes, read as 128 when synchsafe, where a frame of 118 bytes ends where the comment does.
        comment.resize(256, 'x');
        comment.replace(128, 10, QByteArray("TXXX\0\0\0\x76\0\0", 10));
        // A size that only the standard reading keeps inside the tag, while the picture's has the high
        // bit set: neither reading fits the whole tag.
        tag.note = id3Frame("TXXX", QByteArray("\3Notiz\0", 7) + QByteArray(993, 'n'), 4);
    }
    // The frames of ID3v2.3 have exactly these headers.
    tag.comment = id3Frame("COMM", comment, 3);
    tag.album = id3Frame("TALB", "\3Album", 3);
    // The 3 is kept apart from the text because "\33/12" would be read as the octal escape \33.
    tag.track = id3Frame("TRCK", QByteArray(1, '\3') + "3/12", 3);
    tag.picture = id3Frame("APIC", picturePayload(tag.image), 3);
    return tag;
}

QString describeAudio(const Path &path)
{
    // Without an output file ffmpeg exits with an error and describes the input on its error
    // output, so both options are needed.
    return QString::fromUtf8(runFFmpeg({"-i", path}, {.allowFailure = true, .includeErrorOutput = true}));
}

QByteArray attachedPicture(const Path &path)
{
    return runFFmpeg({"-i", path, "-map", "0:v:0", "-c", "copy", "-f", "image2pipe", "-"});
}

double decodedSeconds(const Path &path)
{
    // One channel of 8000 one-byte samples per second: 24000 bytes are 3 seconds.
    return runFFmpeg({"-i", path, "-map", "0:a:0", "-ac", "1", "-ar", "8000", "-f", "u8", "-"}).size()
           / 8000.0;
}

} // namespace brumelo::test
