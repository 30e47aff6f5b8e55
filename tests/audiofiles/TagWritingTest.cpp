/*
 * Edits metadata and covers in real and hand-made files, then reads them back with ID3Tag, with
 * ffmpeg or byte by byte. Both writers turn the old tag into an ID3v2.3 tag: they carry over
 * foreign frames, replace their own and leave the audio alone. Where a frame cannot be carried
 * over faithfully they refuse, and the file has to stay exactly as it was. The constants at the
 * top are shared by the tests for both writers.
 */
#include "audiofiles/ID3Tag.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

#include <QImageReader>
#include <QScopeGuard>

namespace brumelo::test {
namespace {

using namespace Qt::StringLiterals;

const QByteArray title = id3Frame("TIT2", "\3old");
// At 5000 bytes the plain and the synchsafe form of the size differ, so a wrong conversion between
// ID3v2.3 and ID3v2.4 shows up.
const QByteArray comment = id3Frame("COMM", QByteArray(5000, 'c'));
const QByteArray v22Picture = id3Frame("PIC", "\0JPG\3\0image"_ba, 2);

// Taggers mark a frame that describes the audio to go once the audio changes, and some frames to go
// once the tag does. These are the same marks in ID3v2.3 and in ID3v2.4, where they stand elsewhere.
const QByteArray length = "\0"
                          "3000"_ba;
// What remains of the three flagged frames below. An edit changes the tag but not the audio, so
// TLEN, marked to go with the audio, stays; TENC and TSSE, marked to go with the tag, do not.
const QByteArray keptLength = id3Frame("TLEN", length, 3, 0x4000);
const QByteArray flaggedV3 = id3Frame("TLEN", length, 3, 0x4000) + id3Frame("TENC", "\0Coder"_ba, 3, 0x8000)
                             + id3Frame("TSSE", "\0x"_ba, 3, 0xC000);
// ID3v2.4 has these marks one bit lower: 0x2000 here is 0x4000 in keptLength, and must be
// converted when the tag is rewritten.
const QByteArray flaggedV4 = id3Frame("TLEN", length, 4, 0x2000) + id3Frame("TENC", "\0Coder"_ba, 4, 0x4000)
                             + id3Frame("TSSE", "\0x"_ba, 4, 0x6000);

TEST(TagWriting, AnotherReaderSeesOurTagsAndCover)
{
    const Path file =
        makeTone(scratch("tone.mp3"), {.options = {"-metadata", "composer=Bach", "-metadata", "disc=9"}});
    const TrackMetadata metadata{
        .title = "Bär 🐻", .artist = "Chor", .year = "2020", .musicBrainzReleaseID = "abc"};
    // Has to be measured before the edits, as the value to compare with at the end.
    const double seconds = decodedSeconds(file);

    // The cover goes in first, so the metadata written after it must also preserve a picture.
    ID3Tag::embedCover(coverImage(), "", file);
    ID3Tag::writeMetadata(metadata, file);

    EXPECT_EQ(ID3Tag::readMetadata(file), metadata);
    const QString description = describeAudio(file).simplified();
    for (const char *part : {"title : Bär 🐻", "date : 2020", "composer : Bach", "MusicBrainz Album Id: abc",
                             "64x64", "Cover (front)"})
        EXPECT_THAT(description, HasText(part));
    // The new metadata has no disc number, so the old one goes, while the composer, a frame the
    // editor does not manage, stays.
    EXPECT_THAT(description, testing::Not(HasText("disc :")));
    EXPECT_EQ(decodedSeconds(file), seconds);
}

TEST(TagWriting, AnotherReaderSeesTheFramesThatStayAndTheSameAudio)
{
    // Without a tag from ffmpeg, the hand-made one is the only tag in the file.
    const QByteArray audio = readFile(makeTone(scratch("tone.mp3"), {.options = {"-write_id3v2", "0"}}));
    const Path file = makeFile(scratch("track.mp3"), id3Tag(flaggedV4, 4) + audio);
    const double seconds = decodedSeconds(file);

    ID3Tag::writeMetadata({.title = "Neu"}, file);

    const QString description = describeAudio(file).simplified();
    EXPECT_THAT(description, HasText("title : Neu"));
    EXPECT_THAT(description, HasText("TLEN : 3000"));
    EXPECT_THAT(description, testing::Not(HasText("Coder")));
    EXPECT_EQ(decodedSeconds(file), seconds);
}

TEST(TagWriting, KeepsForeignFramesAndTheAudioByteForByte)
{
    const QByteArray foreignPair = id3Frame("TXXX", "\0Other\0x"_ba);
    const QByteArray v4Comment = id3Frame("COMM", QByteArray(5000, 'c'), 4);
    // 300 bytes, 556 if the size were a plain number: that would end in the padding.
    const QByteArray longPair = "\0Other\0"_ba + QByteArray(293, 'x');
    // Each old tag with the frames that must survive it. Padding, empty frames and the frames that
    // the editor manages itself go, among them the Acoustid pair. A footer may be there or cut
    // off. In the last case the plain reading gives 300 + 128 + 128 = 556 and so ends exactly
    // before the title.
    const std::pair<QByteArray, QByteArray> oldTagAndKeptFrames[] = {
        {"", ""},
        {id3Tag(title + foreignPair + id3Frame("TXXX", "\0Acoustid Id\0x"_ba) + QByteArray(50, '\0')),
         foreignPair},
        {id3Tag(id3Frame("TCOM", "") + comment), comment},
        {id3Tag(v4Comment, 4, 0x10), comment},
        {id3Tag(v4Comment, 4, 0x10).chopped(10), comment},
        {id3Tag(id3Frame("TT2", "\3old", 2) + id3Frame("COM", "c", 2) + v22Picture, 2),
         id3Frame("COMM", "c") + id3Frame("APIC", picturePayload("image"))},
        {id3Tag(flaggedV3 + id3Frame("TIT2", "\0old"_ba, 3, 0x4000)), keptLength},
        {id3Tag(flaggedV4, 4), keptLength},
        {id3Tag(id3Frame("TXXX", longPair, 4) + title + QByteArray(1000, '\0'), 4),
         id3Frame("TXXX", longPair)},
        // The same where the plain number ends on a frame: the standard reading still fits each frame.
        {id3Tag(id3Frame("TXXX", longPair, 4) + id3Frame("COMM", QByteArray(118, 'a'), 4)
                    + id3Frame("COMM", QByteArray(118, 'b'), 4) + title,
                4),
         id3Frame("TXXX", longPair) + id3Frame("COMM", QByteArray(118, 'a'))
             + id3Frame("COMM", QByteArray(118, 'b'))},
    };
    for (const auto &[oldTag, kept] : oldTagAndKeptFrames) {
        const Path file = makeFile(scratch("track.mp3"), oldTag + silentAudio());
        ID3Tag::writeMetadata({.genre = "Rock"}, file);
        // The new frame follows the kept ones, without padding. Its size 0x0B is one byte for the
        // encoding, two for the byte order mark and eight for the four letters of Rock in UTF-16.
        EXPECT_EQ(readFile(file),
                  id3Tag(kept + "TCON\0\0\0\x0B\0\0\1\xFF\xFER\0o\0c\0k\0"_ba) + silentAudio());
    }
}

TEST(TagWriting, PlainFrameSizesInAnID3v24TagAreReadAndKeptWhole)
{
    const PlainSizedTag tag = plainSizedTag();
    const Path file = makeFile(scratch("track.mp3"), tag.file());
    EXPECT_EQ(ID3Tag::readEmbeddedPicture(file).value_or(ID3Tag::Picture()).bytes, tag.image);
    TrackMetadata metadata = ID3Tag::readMetadata(file);
    EXPECT_EQ(std::pair(metadata.album, metadata.trackNumber), std::pair(u"Album"_s, u"3/12"_s));

    metadata.title = "Neu";
    ID3Tag::writeMetadata(metadata, file);
    ID3Tag::verifyMetadata(metadata, file);
    // The frames appear unchanged in the new tag, because a plain size is what ID3v2.3 prescribes
    // anyway.
    for (const QByteArray &frame : {tag.comment, tag.picture})
        EXPECT_TRUE(readFile(file).contains(frame));
    const auto expectSeenByFFmpeg = [&](const QByteArray &picture) {
        const QString description = describeAudio(file).simplified();
        for (const char *part : {"album : Album", "track : 3/12", "comment : ein langer Kommentar"})
            EXPECT_THAT(description, HasText(part));
        EXPECT_EQ(attachedPicture(file), picture);
    };
    expectSeenByFFmpeg(tag.image);

    const QByteArray cover = coverImage();
    // Starts again from the original tag, as the edit above has already rewritten it.
    makeFile(file, tag.file());
    ID3Tag::embedCover(cover, "", file);
    EXPECT_EQ(readFile(file),
              id3Tag(tag.comment + tag.album + tag.track + id3Frame("APIC", "\3image/jpeg\0\3\0"_ba + cover))
                  + silentAudio());
    expectSeenByFFmpeg(cover);

    makeFile(file, tag.file());
    MP3MetadataSanitizer::stripInPlace(file);
    // Stripping does not rewrite the tag as the two writers do: it keeps the plain sizes and takes
    // out just the picture.
    EXPECT_EQ(readFile(file), PlainSizedTag::of(tag.comment + tag.album + tag.track) + silentAudio());
    EXPECT_EQ(ID3Tag::readMetadata(file).album, "Album");
    EXPECT_THAT(describeAudio(file).simplified(), HasText("track : 3/12"));
    // ffmpeg lists an attached picture as a video stream.
    EXPECT_THAT(describeAudio(file), testing::Not(HasText("Video:")));
}

TEST(TagWriting, AFrameThatMayEndInTwoPlacesIsRefusedEverywhere)
{
    const QByteArray bytes = plainSizedTag(true).file();
    const Path file = makeFile(scratch("a.mp3"), bytes);
    // The three ways to change a file, each with the message it must give. None may pick one of
    // the two readings, since a wrong choice would cut a frame apart.
    const std::pair<std::function<void()>, QString> changes[] = {
        {[&] { ID3Tag::writeMetadata({.title = "Neu"}, file); },
         "Der ID3-Tag der Audiodatei ist beschädigt."},
        {[&] { ID3Tag::embedCover(coverImage(), "", file); }, "Der ID3-Tag der Audiodatei ist beschädigt."},
        {[&] { MP3MetadataSanitizer::stripInPlace(file); },
         "Die MP3-Tags in „a.mp3“ sind beschädigt und können nicht sicher verarbeitet werden."},
    };
    for (const auto &[change, text] : changes) {
        EXPECT_EQ(errorOf(change), text);
        EXPECT_EQ(readFile(file), bytes);
    }
    // The readers stop where the walks do.
    EXPECT_EQ(ID3Tag::readMetadata(file), TrackMetadata());
    EXPECT_FALSE(ID3Tag::readEmbeddedPicture(file));
    // A refused change must not leave a temporary file behind either.
    EXPECT_EQ(treeOf(scratch()), QStringList{"a.mp3"});
}

TEST(TagWriting, AFrameWithAnOddIDHidesNothingAndIsKept)
{
    const QByteArray odd = id3Frame("odd1", "x");
    const Path file = makeFile(scratch("track.mp3"), id3Tag(odd + comment) + "audio");
    ID3Tag::writeMetadata({.title = "neu"}, file);
    ID3Tag::embedCover(coverImage(), "", file);

    EXPECT_EQ(ID3Tag::readMetadata(file).title, "neu");
    EXPECT_FALSE(ID3Tag::readCoverImage(file).isNull());
    // The odd frame has moved to the end of the tag. Reading the text frames stops at such an id,
    // so a title behind it would not be found.
    EXPECT_TRUE(readFile(file).endsWith(odd + "audio"));
}

TEST(TagWriting, RefusesWhatItWouldDamage)
{
    // An ID3v2.4 extended header of size 5 ends before its own sixth byte, and an ID3v2.3 one of
    // size 0 right after its size field. Both places hold a zero, so the frames that follow would
    // pass for padding and be lost without an error. Flags are refused even on frames that would
    // go anyway: TENC with 0x8040 is marked to go with the tag, but it is also encrypted, and TIT2
    // would be replaced.
    const std::pair<QByteArray, QString> cases[] = {
        {id3Tag(title + comment).chopped(100), "ist beschädigt"},
        {id3Tag("", 2, 0x40), "komprimierten ID3v2.2-Tags"},
        {id3Tag(title, 3, 0x40), "ist beschädigt"},
        {id3Tag("\0\0\0\3"_ba + title, 4, 0x40), "ist beschädigt"},
        // Extended headers whose sizes end amid themselves, on a zero that looks like the padding.
        {id3Tag("\0\0\0\5\1\0"_ba + title + comment, 4, 0x40), "ist beschädigt"},
        {id3Tag(QByteArray(10, '\0') + title + comment, 3, 0x40), "ist beschädigt"},
        {id3Tag(title + id3Frame("COMM", "x", 3, 0x0080)), "Flags"},
        // A frame that ID3v2.3 has no place for would be lost.
        {id3Tag(id3Frame("TT2", "\3old", 2) + id3Frame("CRM", "x", 2), 2), "Frame CRM;"},
        {id3Tag(id3Frame("LNK", "TT2x", 2), 2), "Frame LNK;"},
        {id3Tag(id3Frame("TLEN", "\0\0"_ba, 4, 0x0001), 4), "ist beschädigt"},
        {id3Tag(id3Frame("PIC", "\0JPG\3"_ba, 2), 2), "ist beschädigt"},
        // Compressed, encrypted, grouped or read only, whatever else they say.
        {id3Tag(id3Frame("TLEN", length, 3, 0x4080)), "Flags"},
        {id3Tag(id3Frame("TENC", length, 3, 0x8040)), "Flags"},
        {id3Tag(id3Frame("TIT2", "\0old"_ba, 3, 0x0020)), "Flags"},
        {id3Tag(id3Frame("TLEN", length, 3, 0x2000)), "Flags"},
        {id3Tag(id3Frame("TLEN", length, 4, 0x2008), 4), "Flags"},
        {id3Tag(id3Frame("TLEN", length, 4, 0x0040), 4), "Flags"},
        {id3Tag(id3Frame("TLEN", length, 4, 0x1000), 4), "Flags"},
    };
    for (const auto &[bytes, reason] : cases) {
        const Path file = makeFile(scratch("track.mp3"), bytes + "audio");
        // Even writing empty metadata has to walk the old tag, so the refusal does not depend on
        // the new values.
        EXPECT_THAT(errorOf<ID3MetadataError>([&] { ID3Tag::writeMetadata({}, file); }), HasText(reason));
        EXPECT_EQ(readFile(file), bytes + "audio");
    }
    EXPECT_EQ(treeOf(scratch()), QStringList{"track.mp3"});
}

TEST(TagWriting, VerifiesAsTheReaderReads)
{
    const Path file = makeTaggedMP3(scratch("001.mp3"));
    // The reader drops the line break at the end and turns (17) into Rock, so comparing the raw
    // values with the file would report a failure where there is none.
    const TrackMetadata metadata{.title = "Lied\n", .genre = "(17)"};
    ID3Tag::writeMetadata(metadata, file);

    EXPECT_NO_THROW(ID3Tag::verifyMetadata(metadata, file));
    // The title matches here, but the expected metadata has no genre while the file has one.
    EXPECT_EQ(errorOf([&] { ID3Tag::verifyMetadata({.title = "Lied"}, file); }),
              "Die geschriebenen Tags in 001.mp3 konnten nicht überprüft werden.");
}

TEST(CoverEmbedding, ReplacesEveryOldPicture)
{
    const QByteArray image = coverImage();
    const QByteArray newPicture = id3Frame("APIC", "\3image/jpeg\0\3\0"_ba + image);
    // The flag 0x0080 says the frame is compressed. On a frame to be kept that is a reason to
    // refuse, but an old picture is dropped unread.
    const QByteArray oldPicture = id3Frame("APIC", picturePayload("old"), 3, 0x0080);

    // The header flag 0x20 and the padding are not carried over, and the ID3v2.2 title comes out
    // as an ID3v2.3 frame.
    const std::pair<QByteArray, QByteArray> oldTagAndKeptFrames[] = {
        {id3Tag(oldPicture + title + oldPicture + QByteArray(30, '\0'), 3, 0x20), title},
        {id3Tag(id3Frame("TT2", "\3old", 2) + v22Picture, 2), title},
        {id3Tag(title + flaggedV4, 4), title + keptLength},
    };
    for (const auto &[oldTag, kept] : oldTagAndKeptFrames) {
        const Path file = makeFile(scratch("track.mp3"), oldTag + "audio");
        // The type passed in is wrong on purpose: the bytes are a JPEG, and the frame has to say
        // so.
        ID3Tag::embedCover(image, "image/png", file);
        EXPECT_EQ(readFile(file), id3Tag(kept + newPicture) + "audio");
    }
}

TEST(CoverEmbedding, KeepsAPngOnlyUnderItsOwnType)
{
    // Four bytes are enough for a file without a tag; three are refused as too small in the last
    // test.
    const Path file = makeFile(scratch("track.mp3"), "four");
    const QByteArray png = coverImage(Qt::transparent, {8, 8}, "PNG");

    // The type is compared without regard to case, and the PNG goes in byte for byte.
    ID3Tag::embedCover(png, "image/PNG", file);
    EXPECT_EQ(ID3Tag::readEmbeddedPicture(file)->bytes, png);

    // The bytes do not fit the type named here, so the picture is converted. JPEG has no
    // transparency, which is why the clear pixels come out white.
    ID3Tag::embedCover(png, "image/jpeg", file);
    EXPECT_EQ(ID3Tag::readEmbeddedPicture(file)->mimeType, "image/jpeg");
    EXPECT_EQ(ID3Tag::readCoverImage(file).pixelColor(0, 0), Qt::white);
}

TEST(CoverEmbedding, TakesAPhotoTooLargeToDecodeWhole)
{
    const Path file = makeFile(scratch("track.mp3"), "four");
    const QByteArray photo = coverImage(Qt::red, {2000, 2000});
    // The limit applies to the whole process, so the guard has to note the old one before it is
    // changed and put it back even if the test ends early.
    const auto restore =
        qScopeGuard([limit = QImageReader::allocationLimit()] { QImageReader::setAllocationLimit(limit); });
    // In megabytes. Decoded at four bytes a pixel, 2000 x 2000 takes about 16, so the photo can be
    // accepted only without decoding it whole.
    QImageReader::setAllocationLimit(4);

    ID3Tag::embedCover(photo, "", file);
    EXPECT_EQ(ID3Tag::readEmbeddedPicture(file)->bytes, photo);
    // The first 20 bytes of the same photo show that the picture is still examined, not just
    // passed through.
    EXPECT_THROW(ID3Tag::embedCover(photo.first(20), "", file), CoverMetadataError);
}

TEST(CoverEmbedding, RefusesWhatItWouldDamage)
{
    // Some rules differ from those for metadata: embedding refuses a footer, which the other
    // writer accepts, and reports an empty ID3v2.2 title as damage. With the flag 0x40 but no
    // extended header, the title's own bytes would be taken for one.
    const std::pair<QByteArray, QString> cases[] = {
        {"abc", "zu klein"},
        {id3Tag(title, 5), "ID3-Version"},
        {id3Tag(title).chopped(1), "beschädigt"},
        {id3Tag(title.chopped(1)), "beschädigt"},
        {id3Tag(id3Frame("TT2", "", 2), 2), "beschädigt"},
        {id3Tag(id3Frame("TT2", "\3old", 2), 2, 0x40), "Flags"},
        {id3Tag(title, 3, 0x40), "beschädigt"},
        {id3Tag("\0\0\0\5\1\0"_ba + title + comment, 4, 0x40), "beschädigt"},
        {id3Tag(QByteArray(10, '\0') + title + comment, 3, 0x40), "beschädigt"},
        {id3Tag(id3Frame("COMM", "x", 3, 1)), "Flags"},
        {id3Tag(id3Frame("TLEN", length, 4, 0x2040), 4), "Flags"},
        {id3Tag(title, 4, 0x10), "erweiterte"},
        {id3Tag(id3Frame("CRM", "x", 2), 2), "Frame CRM;"},
    };
    for (const auto &[bytes, reason] : cases) {
        const Path file = makeFile(scratch("track.mp3"), bytes);
        EXPECT_THAT(errorOf<CoverMetadataError>([&] { ID3Tag::embedCover(coverImage(), "", file); }),
                    HasText(reason));
        EXPECT_EQ(readFile(file), bytes);
    }
    // The last refused tag still lies in this file, so the message shows that the picture is
    // checked before the tag.
    EXPECT_THAT(errorOf([] { ID3Tag::embedCover("text", "", scratch("track.mp3")); }),
                HasText("kein lesbares Bild"));
    EXPECT_THAT(errorOf([] { ID3Tag::embedCover(coverImage(), "", {}); }), HasText("keine Audiodatei"));
}

} // namespace
} // namespace brumelo::test
