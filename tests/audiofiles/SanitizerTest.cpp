/*
 * Builds tags byte by byte, strips them both into a copy and in place, and compares the result
 * with the same tag built without its pictures. Tags whose structure is in doubt have to raise an
 * error and leave the file untouched.
 */
#include "audiofiles/MP3MetadataSanitizer.h"
#include "platform/files/TemporaryItem.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

using namespace MP3MetadataSanitizer;
using namespace Qt::StringLiterals;

const QByteArray title = id3Frame("TIT2", "\3T");
const QByteArray picture = id3Frame("APIC", picturePayload("image"));

TEST(Sanitizer, RemovesThePicturesAndNothingElse)
{
    const QByteArray padding(40, '\0');
    // An ID3v2.3 extended header of ten bytes: its size of 6 does not count the four size bytes
    // themselves.
    const QByteArray extended = "\0\0\0\6\0\0\0\0\0\0"_ba;
    const QByteArray v22Title = id3Frame("TT2", "\3T", 2);
    // The tag before and after. Padding, extended header, footer and header flags stay; the
    // pictures go and the tag size shrinks with them.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", ""},
        {id3Tag(picture + title + picture + padding), id3Tag(title + padding)},
        {id3Tag(extended + picture + title, 3, 0x40), id3Tag(extended + title, 3, 0x40)},
        {id3Tag(title + id3Frame("APIC", QByteArray(300, 'p'), 4), 4, 0x10), id3Tag(title, 4, 0x10)},
        {id3Tag(id3Frame("PIC", "image", 2) + v22Title, 2), id3Tag(v22Title, 2)},
        {id3Tag(title, 3, 0x80), id3Tag(title, 3, 0x80)},
    };
    const QByteArray audio = silentAudio().repeated(300);
    for (const auto &[before, after] : cases) {
        const Path source = makeFile(scratch("source.mp3"), before + audio);
        // Declared before output, so the file is closed before it is removed. The removal also
        // keeps the copy out of the listing after the loop.
        const TemporaryItem copy(scratch("copy.mp3"));
        File output = File::create(copy.path());
        stripPictures(source, output);
        // output is still open here, so stripPictures must already have handed its bytes to the
        // file.
        EXPECT_EQ(readFile(copy.path()), after + audio);
        EXPECT_EQ(layout(source).strippedSize(), after.size() + audio.size());
        EXPECT_TRUE(verifyStrippedCopy(source, copy.path()));

        stripInPlace(source);
        EXPECT_EQ(readFile(source), after + audio);
    }
    EXPECT_EQ(treeOf(scratch()), QStringList{"source.mp3"});
}

TEST(Sanitizer, NoticesAnyDifferenceInACopy)
{
    const Path source = makeFile(scratch("source.mp3"), id3Tag(title + picture) + "audio");
    // One changed audio byte, another version number, one byte too many, and a copy that still has
    // its picture. The first two have the expected length, so comparing sizes would miss them.
    for (const QByteArray &copy : QByteArrayList{id3Tag(title) + "audiO", id3Tag(title, 4) + "audio",
                                                 id3Tag(title) + "audio!", readFile(source)})
        EXPECT_FALSE(verifyStrippedCopy(source, makeFile(scratch("copy.mp3"), copy)));
}

TEST(Sanitizer, RefusesTagsThatItCannotFollow)
{
    const QString damaged = "in „a.mp3“ sind beschädigt";
    // A plain size of 256 whose synchsafe reading ends on a frame that ends where the comment does. With
    // the picture, whose size is plain only, the tag reads in the plain way; without it, every size of
    // the copy could be read as the standard has it, so the copy would read otherwise.
    const QByteArray comment = QByteArray(256, 'c').replace(128, 10, "TXXX\0\0\0\x76\0\0"_ba);
    // The plain size 256 is stored as 0 0 1 0, which is 128 as a synchsafe number. There the TXXX
    // header begins, and 128 + 10 + 118 is 256 again. The picture's 200 is 0xC8, whose high bit no
    // synchsafe byte may have.
    const QByteArray readOtherwise = id3Tag(
        id3Frame("COMM", comment, 3) + id3Frame("APIC", QByteArray(200, 'p'), 3) + QByteArray(300, '\0'), 4);
    // Among the cases are a high bit in the tag size, a file that ends before its tag, a tag that
    // ends before its frame, an extended header of 3 bytes where ID3v2.4 needs at least 6, and a
    // footer without its 3DI mark.
    const std::pair<QByteArray, QString> cases[] = {
        {id3Tag(picture, 5), damaged},
        {id3Tag(picture).replace(9, 1, QByteArray(1, char(picture.size() | 0x80))), damaged},
        {id3Tag(picture).chopped(1), damaged},
        {id3Tag(picture.chopped(1)), damaged},
        {id3Tag(picture + id3Frame("Tit2", "x")), damaged},
        {plainSizedTag(true).file(), damaged},
        {readOtherwise, damaged},
        {id3Tag("\0\0\0\3"_ba, 4, 0x40), damaged},
        {id3Tag(picture, 4, 0x10).replace("3DI", "xxx"), damaged},
        {id3Tag("", 3, 0x40), damaged},
        {id3Tag(id3Frame("PIC", "\0JPG\3\0image"_ba, 2), 2, 0x40), "Das Coverformat in „a.mp3“"},
    };
    for (const auto &[bytes, reason] : cases) {
        const Path file = makeFile(scratch("a.mp3"), bytes);
        EXPECT_THAT(errorOf<MP3MetadataSanitizerError>([&] { stripInPlace(file); }), HasText(reason));
        EXPECT_EQ(readFile(file), bytes);
    }
}

TEST(Sanitizer, CanBeStopped)
{
    const Path source = makeTaggedMP3(scratch("a.mp3"));
    File output = File::create(scratch("b.mp3"));
    std::stop_source stop;
    // Requested before the call, so the outcome does not depend on timing.
    stop.request_stop();
    EXPECT_THROW(stripPictures(source, output, stop.get_token()), Cancelled);
}

} // namespace
} // namespace brumelo::test
