/*
 * Feeds tags to the readers of ID3Tag, some written by ffmpeg and most put together by hand, and
 * checks the text, genres and pictures that come back. Unlike the writers, the readers answer
 * damage with what they found before it, or with an empty result, rather than with an error. Each
 * case overwrites the same scratch file, so a file has to be read before the next one is made.
 */
#include "audiofiles/ID3Tag.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

using namespace Qt::StringLiterals;

Path fileOf(const QByteArray &bytes)
{
    return makeFile(scratch("track.mp3"), bytes);
}

// The bytes after the tag let a reader that runs past its end pick up something that does not
// belong to it.
TrackMetadata read(const QByteArray &frames, int version = 3, quint8 flags = 0)
{
    return ID3Tag::readMetadata(fileOf(id3Tag(frames, version, flags) + "audio"));
}

TEST(TagReading, ReadsWhatFFmpegWrites)
{
    // The date is stored in different frames, TYER in ID3v2.3 and TDRC in ID3v2.4, and both have
    // to arrive as the year.
    for (const char *version : {"3", "4"}) {
        const Path file =
            makeTone(scratch("tone.mp3"),
                     {.options = {"-id3v2_version", version, "-metadata", "title=Bär 🐻", "-metadata",
                                  "album_artist=Chor", "-metadata", "track=3/12", "-metadata", "date=1999"}});
        EXPECT_EQ(
            ID3Tag::readMetadata(file),
            (TrackMetadata{.title = "Bär 🐻", .albumArtist = "Chor", .trackNumber = "3/12", .year = "1999"}));
    }
}

TEST(TagReading, DecodesEveryEncodingAndTrimsOnlyInvisibleEnds)
{
    // The first byte names the encoding: 0 Latin-1, 1 UTF-16 with a byte order mark, 2 big-endian
    // UTF-16, 3 UTF-8. Outer spaces stay, while a line break or zeros at the end go.
    const std::pair<QByteArray, QString> cases[] = {
        {"\0B\xE4r"_ba, "Bär"},    {"\1\xFF\xFEz\0\xE4\0\0\0"_ba, "zä"},
        {"\1\xFE\xFF\0z"_ba, "z"}, {"\2\0z"_ba, "z"},
        {"\3 a\tb \n", " a\tb "},  {"\3", ""},
        {"\3\xE4", "earlier"},     {"\1\xFF\xFE\0\xD8"_ba, "earlier"},
    };
    // The earlier title shows the difference between empty and unreadable: an empty text replaces
    // it, while a lone 0xE4 in UTF-8 or half a surrogate pair leaves it standing.
    for (const auto &[payload, title] : cases)
        EXPECT_EQ(read(id3Frame("TIT2", "\3earlier") + id3Frame("TIT2", payload)).title, title);
}

TEST(TagReading, MapsGenreNumbers)
{
    // Numbers map up to 79, the last genre of ID3v1, and higher ones stay as text. Text after the
    // number in brackets wins over the number, so (4)Eurodisco does not become genre 4.
    const std::pair<QByteArray, QString> cases[] = {
        {"(12) ", "Other"}, {"(4)Eurodisco", "Eurodisco"}, {" 5 ", "Funk"}, {"+5", "Funk"},
        {"007", "Hip-Hop"}, {"79", "Hard Rock"},           {"80", "80"},    {"(255)", "(255)"},
        {"-1", "-1"},       {" Rock ", " Rock "},
    };
    for (const auto &[value, genre] : cases)
        EXPECT_EQ(read(id3Frame("TCON", '\3' + value)).genre, genre);
}

TEST(TagReading, StepsOverWhatItDoesNotNeedAndStopsAtRubbish)
{
    const QByteArray title = id3Frame("TIT2", "\3T");
    const QByteArray artist = id3Frame("TPE1", "\3A");
    const TrackMetadata both{.title = "T", .artist = "A"};

    EXPECT_EQ(read(title + id3Frame("PRIV", QByteArray(9000, 'x')) + id3Frame("TCOM", "") + artist), both);
    EXPECT_EQ(read(title + id3Frame("TXXX", "\0acoustid id\0x"_ba) + artist), both);
    EXPECT_EQ(read(id3Frame("TT2", "\3T", 2) + id3Frame("CRM", "x", 2) + id3Frame("TP1", "\3A", 2), 2), both);
    // An id with lower-case letters ends the reading, so the artist behind it is not found.
    EXPECT_EQ(read(title + id3Frame("Tpe1", "x") + artist), TrackMetadata{.title = "T"});
    // The cut takes the last byte of the artist; the title before it is still complete.
    EXPECT_EQ(ID3Tag::readMetadata(fileOf(id3Tag(title + artist).chopped(1))), TrackMetadata{.title = "T"});
    EXPECT_EQ(read(id3Frame("TT2", "\3T", 2), 2, 0x40), TrackMetadata());
    EXPECT_EQ(ID3Tag::readMetadata(scratch("missing.mp3")), TrackMetadata());
    EXPECT_EQ(ID3Tag::readMetadata(scratch()), TrackMetadata());
}

TEST(TagReading, FindsTheFirstPictureThatParses)
{
    // A picture without a terminator is passed over, and so is an odd id, at which reading the
    // text frames would stop. The UTF-16 description z ends in two zeros at an even offset: taking
    // the first two zeros in a row would start one byte early, inside the letter, and leave a zero
    // in front of the image.
    const std::tuple<QByteArray, QString> cases[] = {
        {id3Tag(id3Frame("APIC", "\1no terminator") + id3Frame("TCOM", "")
                + id3Frame("APIC", picturePayload("image", ""))),
         "image/jpeg"},
        {id3Tag(id3Frame("odd1", "x") + id3Frame("APIC", "\1image/gif\0\4\xFF\xFEz\0\0\0image"_ba)),
         "image/gif"},
        {id3Tag(id3Frame("PIC", "\0PNG\3\0image"_ba, 2), 2), "image/png"},
    };
    for (const auto &[tag, mimeType] : cases) {
        const Path file = fileOf(tag);
        const auto picture = ID3Tag::readEmbeddedPicture(file).value();
        EXPECT_EQ(picture.bytes, "image");
        EXPECT_EQ(picture.mimeType, mimeType);
        EXPECT_TRUE(ID3Tag::readSummary(File::openForReading(file), tag.size()).mayHavePicture);
    }
    const QByteArray plain = taggedMP3({.title = "T"});
    EXPECT_FALSE(ID3Tag::readSummary(File::openForReading(fileOf(plain)), plain.size()).mayHavePicture);
}

TEST(TagReading, GivesCoverImagesOfImagesAndTracks)
{
    const QByteArray cover = coverImage(Qt::red, {200, 100}, "PNG");
    EXPECT_EQ(ID3Tag::readCoverImage(fileOf(cover)).size(), QSize(200, 100));
    EXPECT_EQ(ID3Tag::readCoverImage(fileOf(taggedMP3({}, cover)), 50).size(), QSize(50, 25));

    // The first picture that parses is the one that counts. If it cannot be decoded the result is
    // null, even though a good one follows.
    const QByteArray badThenGood =
        id3Frame("APIC", picturePayload("bad")) + id3Frame("APIC", picturePayload(cover));
    EXPECT_TRUE(ID3Tag::readCoverImage(fileOf(id3Tag(badThenGood))).isNull());
    EXPECT_TRUE(ID3Tag::readCoverImage(fileOf(silentAudio())).isNull());
    // Too short for the data length indicator that it announces.
    EXPECT_TRUE(ID3Tag::readCoverImage(fileOf(id3Tag(id3Frame("APIC", "\0\0"_ba, 4, 0x0001), 4))).isNull());
}

} // namespace
} // namespace brumelo::test
