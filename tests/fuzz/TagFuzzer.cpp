// Reads, writes, embeds into and strips whatever bytes it is given. See scripts/fuzz.

#include "audiofiles/ID3Tag.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/Sandbox.h"

#include <QImageReader>
#include <QtEndian>

using namespace brumelo;
using namespace brumelo::test;

namespace {

const TrackMetadata written{.title = "Bär 🐻", .year = "2020", .genre = "Rock", .acoustID = "abc"};

void require(bool holds, const char *promise)
{
    if (!holds)
        qFatal("Broken: %s", promise);
}

// Worked out apart from the code under test.

qsizetype tagEndOf(const QByteArray &file)
{
    qsizetype size = 0;
    for (const char byte : file.sliced(6, 4))
        size = size * 128 + (byte & 0x7F);
    return 10 + size;
}

QByteArray audioOf(const QByteArray &file)
{
    if (file.size() < 10 || !file.startsWith("ID3"))
        return file;
    const qsizetype tagEnd = tagEndOf(file);
    require(tagEnd <= file.size(), "a tag that overruns its file is refused");
    const QByteArray rest = file.sliced(tagEnd);
    const bool hasFooter = file[3] == 4 && file[5] & 0x10 && rest.size() >= 10 && rest.startsWith("3DI");
    return hasFooter ? rest.sliced(10) : rest;
}

/// In the ID3v2.3 tag that a change leaves, no frame carries a flag but file alter preservation: one
/// that was to go with the change is gone, and one whose payload needs undoing was refused.
bool hasOnlyFileAlterFlags(const QByteArray &file)
{
    const qsizetype tagEnd = tagEndOf(file);
    qsizetype offset = 10;
    for (; offset + 10 <= tagEnd; offset += 10 + qFromBigEndian<quint32>(file.constData() + offset + 4)) {
        if ((file[offset + 8] & ~0x40) != 0 || file[offset + 9] != 0)
            return false;
    }
    return offset == tagEnd;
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

bool changeTagKeepingAudio(const Path &file, const QByteArray &input, const std::function<void()> &change)
{
    if (!changeKeepingAudio(file, input, change))
        return false;
    require(hasOnlyFileAlterFlags(readFile(file)), "only frames that may stay keep their flags");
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
    const QByteArray length("\0"
                            "3000",
                            5);
    makeFile(corpus / "v3-flags",
             id3Tag(id3Frame("TLEN", length, 3, 0x4000) + id3Frame("TENC", length, 3, 0x8000)) + "audio");
    makeFile(corpus / "v4-flags",
             id3Tag(id3Frame("TLEN", length, 4, 0x2000) + id3Frame("TENC", length, 4, 0x4000), 4) + "audio");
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

    if (changeTagKeepingAudio(file, input, [&] { ID3Tag::writeMetadata(written, file); }))
        require(ID3Tag::readMetadata(file) == written, "written tags read back");
    if (changeTagKeepingAudio(file, input, [&] { ID3Tag::embedCover(cover, "png", file); }))
        require(!ID3Tag::readCoverImage(file).isNull(), "an embedded cover reads back");
    if (changeKeepingAudio(file, input, [&] { MP3MetadataSanitizer::stripInPlace(file); })) {
        require(!MP3MetadataSanitizer::layout(file).hasPictures(), "no picture is left");
        require(MP3MetadataSanitizer::verifyStrippedCopy(original, file), "a stripped file verifies");
    }
    return 0;
}
