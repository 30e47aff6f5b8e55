// Reads, writes, embeds into and strips whatever bytes it is given. See scripts/fuzz.

#include "audiofiles/ID3Tag.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/Sandbox.h"

#include <QImageReader>

using namespace brumelo;
using namespace brumelo::test;

namespace {

const TrackMetadata written{.title = "Bär 🐻", .year = "2020", .genre = "Rock", .acoustID = "abc"};

void require(bool holds, const char *promise)
{
    if (!holds)
        qFatal("Broken: %s", promise);
}

/// Worked out apart from the code under test.
QByteArray audioOf(const QByteArray &file)
{
    if (file.size() < 10 || !file.startsWith("ID3"))
        return file;
    qsizetype size = 0;
    for (const char byte : file.sliced(6, 4))
        size = size * 128 + (byte & 0x7F);
    require(10 + size <= file.size(), "a tag that overruns its file is refused");
    const QByteArray rest = file.sliced(10 + size);
    const bool hasFooter = file[3] == 4 && file[5] & 0x10 && rest.size() >= 10 && rest.startsWith("3DI");
    return hasFooter ? rest.sliced(10) : rest;
}

bool changeKeepingAudio(const Path &file, const QByteArray &input, const std::function<void()> &change)
{
    makeFile(file, input);
    try {
        change();
    } catch (const Error &) {
        require(readFile(file) == input, "a refused file is unchanged");
        return false;
    }
    require(audioOf(readFile(file)) == audioOf(input), "the audio is unchanged");
    return true;
}

void writeSeeds(const Path &corpus)
{
    const QByteArray picture = picturePayload(coverImage(Qt::red, {1, 1}, "PNG"), "image/png");
    const QByteArray pair("\1\xFF\xFEx\0\0\0\xFF\xFEy\0", 11);
    makeFile(corpus / "v3", taggedMP3(written, "picture", "audio"));
    makeFile(corpus / "v2",
             id3Tag(id3Frame("TCO", "\3(17)", 2) + id3Frame("PIC", QByteArray("\0PNG\3\0x", 7), 2), 2)
                 + "audio");
    makeFile(corpus / "v4",
             id3Tag(id3Frame("TXXX", pair, 4) + id3Frame("APIC", picture, 4), 4, 0x10) + "audio");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *count, char ***arguments)
{
    QImageReader::setAllocationLimit(8);
    if (const Path last = (*arguments)[*count - 1]; isDirectory(last))
        writeSeeds(last);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char *data, std::size_t size)
{
    static const TemporaryItem folder = TemporaryItem::privateFolder("brumelo-fuzz-");
    static const QByteArray cover = coverImage(Qt::blue, {1, 1}, "PNG");
    const QByteArray input(data, size);
    const Path original = makeFile(folder.path() / "original.mp3", input);
    const Path file = folder.path() / "changed.mp3";

    const auto summary = ID3Tag::readSummary(File::openForReading(original), input.size());
    require(summary.mayHavePicture || !ID3Tag::readEmbeddedPicture(original), "the scan sees every picture");
    if (input.startsWith("ID3"))
        ID3Tag::readCoverImage(original);

    if (changeKeepingAudio(file, input, [&] { ID3Tag::writeMetadata(written, file); }))
        require(ID3Tag::readMetadata(file) == written, "written tags read back");
    if (changeKeepingAudio(file, input, [&] { ID3Tag::embedCover(cover, "png", file); }))
        require(!ID3Tag::readCoverImage(file).isNull(), "an embedded cover reads back");
    if (changeKeepingAudio(file, input, [&] { MP3MetadataSanitizer::stripInPlace(file); })) {
        require(!MP3MetadataSanitizer::layout(file).hasPictures(), "no picture is left");
        require(MP3MetadataSanitizer::verifyStrippedCopy(original, file), "a stripped file verifies");
    }
    return 0;
}
