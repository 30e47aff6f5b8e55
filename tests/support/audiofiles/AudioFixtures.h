#pragma once

#include "audiofiles/TrackMetadata.h"
#include "platform/host/Process.h"

#include <QColor>
#include <QSize>

/// Audio files and images for tests. The `make…` functions create the folders above their file and
/// give its path.
namespace brumelo::test {

struct Tone
{
    double seconds = 1;
    int frequency = 440;
    /// Further output options of ffmpeg, such as {"-metadata", "title=Lied"}.
    Arguments options;
};

/// A stereo sine tone from the real ffmpeg, in the format that the extension names.
Path makeTone(const Path &path, const Tone &tone = {});

/// Files that the decode check finds suspicious (no Xing header) and damaged (overwritten frames).
Path makeSuspiciousMP3(const Path &path);
Path makeDamagedMP3(const Path &path);

/// About a quarter of a second of silent MP3 frames, made without ffmpeg.
QByteArray silentAudio();

/// An ID3v2.3 tag with these values and, unless it is empty, the cover, followed by `audio`. Cheap,
/// and built without the code under test.
QByteArray taggedMP3(const TrackMetadata &metadata, const QByteArray &cover = {},
                     const QByteArray &audio = silentAudio());
Path makeTaggedMP3(const Path &path, const TrackMetadata &metadata = {}, const QByteArray &cover = {});

/// An encoded image of one colour.
QByteArray coverImage(QColor colour = Qt::red, QSize size = {64, 64}, const char *format = "JPEG");

/// The building blocks of tags, for tests that need a particular one.
QByteArray id3Frame(const QByteArray &id, const QByteArray &payload, int version = 3, quint16 flags = 0);
QByteArray id3Tag(const QByteArray &frames, int version = 3, quint8 flags = 0);
QByteArray picturePayload(const QByteArray &image, const QByteArray &mimeType = "image/jpeg");
/// With a zero behind each 0xFF that a player could take for the start of an audio frame, and at the end.
QByteArray unsynchronised(const QByteArray &bytes);

/// An ID3v2.4 tag as some taggers write it, with the frame sizes as plain numbers, as ID3v2.3 has them.
/// Its picture is a JPEG of about 36 KB, blue at the bottom, so the bytes of its size have the high bit
/// set and a synchsafe reading takes a fraction of it. The frames stand whole, header included.
struct PlainSizedTag
{
    QByteArray image;
    QByteArray comment;
    QByteArray album;
    QByteArray track;
    QByteArray picture;
    QByteArray note;

    /// A tag of these frames, followed by padding.
    static QByteArray of(const QByteArray &frames);
    QByteArray file() const { return of(comment + album + track + picture + note) + silentAudio(); }
};

/// With `isUnclear`, the comment holds a frame header where the synchsafe reading of its size ends, and
/// that frame ends where the comment does: both readings lead on through the tag. A note after the
/// picture has its size as the standard has it, so that the tag is read in neither way throughout.
PlainSizedTag plainSizedTag(bool isUnclear = false);

/// What ffmpeg says about a file: its tags, duration and streams.
QString describeAudio(const Path &path);

/// The first picture as ffmpeg takes it from the file, byte for byte.
QByteArray attachedPicture(const Path &path);

/// The length of the decoded audio.
double decodedSeconds(const Path &path);

} // namespace brumelo::test
