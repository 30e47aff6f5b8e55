// Reads, writes, embeds into and strips whatever bytes it is given. See scripts/fuzz.

#include "audiofiles/ID3Tag.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/Sandbox.h"

#include <QImageReader>
#include <QtEndian>

#include <map>
#include <set>

using namespace brumelo;
using namespace brumelo::test;
using namespace Qt::StringLiterals;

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

// Inputs that begin with one of these are not files but recipes for a tag whose frames are known: a byte
// for the length of the padding, then for each frame a byte that picks its id (in a plain ID3v2.4 tag,
// the high bit for a size written as a plain number, as some taggers do), two bytes of payload length and
// the payload. The forms are those that other taggers write: plain ID3v2.4, ID3v2.3 unsynchronised as a
// whole, ID3v2.4 unsynchronised frame by frame, and either version with an extended header.
enum class Form { v24, unsynchronisedV23, unsynchronisedV24, extendedV23, extendedV24 };
const std::pair<QByteArray, Form> recipes[] = {
    {"v24:", Form::v24},          {"v23u:", Form::unsynchronisedV23}, {"v24u:", Form::unsynchronisedV24},
    {"v23x:", Form::extendedV23}, {"v24x:", Form::extendedV24},
};
const QByteArrayList recipeIDs{"COMM", "TALB", "TRCK", "APIC", "TIT2", "PRIV", "GEOB", "USLT"};

int versionOf(Form form)
{
    return form == Form::unsynchronisedV23 || form == Form::extendedV23 ? 3 : 4;
}

struct KnownFrame
{
    QByteArray id;
    QByteArray payload;
    /// As it stands in the tag.
    QByteArray whole;
};

QByteArray sizeBytes(qsizetype size, int bitsPerByte)
{
    QByteArray bytes;
    for (int shift = 3 * bitsPerByte; shift >= 0; shift -= bitsPerByte)
        bytes += char(size >> shift & ((1 << bitsPerByte) - 1));
    return bytes;
}

QByteArray fileOf(Form form, const QByteArray &frames)
{
    const auto file = [](char version, char flags, const QByteArray &body) {
        return "ID3"_ba + version + '\0' + flags + sizeBytes(body.size(), 7) + body + "audio";
    };
    switch (form) {
    case Form::v24:
    case Form::unsynchronisedV24:
        return file(4, 0, frames);
    case Form::unsynchronisedV23:
        return file(3, char(0x80), unsynchronised(frames));
    case Form::extendedV23:
        return file(3, 0x40, "\0\0\0\6"_ba + QByteArray(6, '\0') + frames);
    case Form::extendedV24:
        return file(4, 0x40, "\0\0\0\6\1\0"_ba + frames);
    }
    Q_UNREACHABLE();
}

/// A frame as the form has it, with the size of its stored bytes.
QByteArray frameOf(Form form, const QByteArray &id, const QByteArray &payload, bool hasPlainSize)
{
    if (form == Form::unsynchronisedV24) {
        // With the data length indicator, as the standard asks of an unsynchronised frame.
        const QByteArray stored = sizeBytes(payload.size(), 7) + unsynchronised(payload);
        return id + sizeBytes(stored.size(), 7) + "\0\3"_ba + stored;
    }
    const bool isPlain = hasPlainSize || versionOf(form) == 3;
    return id + sizeBytes(payload.size(), isPlain ? 8 : 7) + "\0\0"_ba + payload;
}

/// Where the frames begin.
qsizetype firstFrameOf(const QByteArray &file)
{
    if (!(file[5] & 0x40))
        return 10;
    return file[3] == 4 ? 16 : 20;
}

struct Recipe
{
    Form form = Form::v24;
    QByteArray file;
    std::vector<KnownFrame> frames;
    /// What stripping makes of it.
    QByteArray withoutPictures;
};

/// A tag unsynchronised as a whole loses the stored bytes of its pictures, and keeps those of the other
/// frames as they are: where the last byte of a frame was guarded by a zero, the zero goes with the frame.
/// Each frame is followed by the id of the next, which needs no guard, or by the padding or the end.
QByteArray storedWithoutPictures(const std::vector<KnownFrame> &frames, qsizetype padding)
{
    QByteArray stored;
    for (const KnownFrame &frame : frames) {
        const bool isLast = &frame == &frames.back();
        if (frame.id != "APIC")
            stored += unsynchronised(frame.whole + (isLast ? "\0"_ba : "A"_ba)).chopped(1);
    }
    stored += QByteArray(padding, '\0');
    return "ID3\3\0\x80"_ba + sizeBytes(stored.size(), 7) + stored + "audio";
}

Recipe cook(QByteArrayView input, Form form)
{
    Recipe cooked;
    cooked.form = form;
    const qsizetype padding = input.empty() ? 0 : quint8(input[0]);
    QByteArray frames;
    QByteArray framesWithoutPictures;
    for (qsizetype at = 1; at + 3 <= input.size();) {
        const quint8 pick = input[at];
        const qsizetype length =
            std::min<qsizetype>(qFromBigEndian<quint16>(input.data() + at + 1), input.size() - at - 3);
        const QByteArray id = recipeIDs[pick % recipeIDs.size()];
        const QByteArray payload = input.sliced(at + 3, length).toByteArray();
        cooked.frames.push_back({id, payload, frameOf(form, id, payload, form == Form::v24 && pick & 0x80)});
        frames += cooked.frames.back().whole;
        if (id != "APIC")
            framesWithoutPictures += cooked.frames.back().whole;
        at += 3 + length;
    }
    cooked.file = fileOf(form, frames + QByteArray(padding, '\0'));
    cooked.withoutPictures = fileOf(form, framesWithoutPictures + QByteArray(padding, '\0'));
    if (form == Form::unsynchronisedV23)
        cooked.withoutPictures = storedWithoutPictures(cooked.frames, padding);
    return cooked;
}

/// Whether the frames that the recipe put into the tag are the only way to walk it through whole frames,
/// with each size read either way that it can be, to its padding or its end.
bool hasOneWalk(const QByteArray &file)
{
    if (file[3] == 3)
        return true;
    const qsizetype end = tagEndOf(file);
    qsizetype paddingStart = end;
    while (paddingStart > 10 && file[paddingStart - 1] == 0)
        --paddingStart;
    std::map<qsizetype, int> walks;
    const std::function<int(qsizetype)> walksFrom = [&](qsizetype at) {
        if (at >= paddingStart)
            return at <= end ? 1 : 0;
        if (at + 10 > end)
            return 0;
        if (const auto known = walks.find(at); known != walks.end())
            return known->second;
        int count = 0;
        const QByteArray header = file.sliced(at, 10);
        if (std::ranges::all_of(header.first(4), [](char byte) { return byte >= '0' && byte <= 'Z'; })) {
            const qsizetype plain = qFromBigEndian<quint32>(header.constData() + 4);
            std::set<qsizetype> sizes{plain};
            if (std::ranges::all_of(header.sliced(4, 4), [](char byte) { return byte >= 0; }))
                sizes.insert(tagEndOf("\0\0\0\0\0\0"_ba + header.sliced(4, 4)) - 10);
            for (const qsizetype size : sizes)
                count = std::min(2, count + walksFrom(at + 10 + size));
        }
        return walks[at] = count;
    };
    return walksFrom(firstFrameOf(file)) == 1;
}

/// Each frame survives whole, in its order, in the frames that the change left: as ID3v2.3 has it where
/// the tag was written anew, or byte for byte where only pictures were taken out.
void requireKept(const QByteArray &file, const std::vector<KnownFrame> &frames,
                 const std::function<bool(const KnownFrame &)> &isKept, bool isRewritten, const char *promise)
{
    if (frames.empty())
        return;
    const QByteArray tag = file.first(tagEndOf(file));
    qsizetype from = 10;
    for (const KnownFrame &frame : frames) {
        if (frame.payload.isEmpty() || !isKept(frame))
            continue;
        const QByteArray whole =
            isRewritten ? frame.id + sizeBytes(frame.payload.size(), 8) + "\0\0"_ba + frame.payload
                        : frame.whole;
        from = tag.indexOf(whole, from);
        require(from >= 0, promise);
        from += whole.size();
    }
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

    // A comment of 305 bytes with a plain size, which a synchsafe reading ends in its text, an album, a
    // track and a picture whose plain size has the high bit set; and the same in synchsafe sizes.
    const auto frame = [](quint8 pick, const QByteArray &payload) {
        return char(pick) + sizeBytes(payload.size(), 8).sliced(2) + payload;
    };
    const QByteArray comment = "\0deu\0"_ba + QByteArray("ein langer Kommentar, ").repeated(14).left(300);
    const QByteArray image = picturePayload(QByteArray(3000, 'p'));
    for (const quint8 plain : {0x80, 0}) {
        makeFile(corpus / (plain ? "recipe-plain" : "recipe-synchsafe"),
                 "v24:"_ba + '\40' + frame(0 | plain, comment) + frame(1 | plain, "\3Album")
                     + frame(2 | plain, "\3"
                                        "3/12")
                     + frame(3 | plain, image));
    }
    // A picture and texts full of bytes that unsynchronisation guards, in each of the other forms.
    const QByteArray guarded = picturePayload("\xFF\xD8\xFF\xE0\xFF\0\xFF"_ba + QByteArray(300, '\xFF'));
    for (const auto &[prefix, form] : recipes) {
        makeFile(corpus / ("recipe-" + prefix.chopped(1).toStdString()),
                 prefix + '\4' + frame(4, "\0Lied \xFF\xE4"_ba) + frame(3, guarded) + frame(0, comment));
    }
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
    const QByteArray given(data, size);
    Recipe cooked;
    for (const auto &[prefix, form] : recipes) {
        if (given.startsWith(prefix))
            cooked = cook(QByteArrayView(given).sliced(prefix.size()), form);
    }
    const QByteArray input = cooked.file.isEmpty() ? given : cooked.file;
    // Where the frames can be walked in another way too, a change may read the tag so, or refuse.
    const bool isKnown = !cooked.file.isEmpty() && hasOneWalk(input);
    const std::vector<KnownFrame> known = isKnown ? cooked.frames : std::vector<KnownFrame>();
    const Path original = makeFile(folder.path() / "original.mp3", input);
    const Path file = folder.path() / "changed.mp3";

    const auto summary = ID3Tag::readSummary(File::openForReading(original), input.size());
    require(summary.mayHavePicture || !ID3Tag::readEmbeddedPicture(original), "the scan sees every picture");
    if (input.startsWith("ID3"))
        ID3Tag::readCoverImage(original);

    const auto isNotManaged = [](const KnownFrame &frame) {
        return !QByteArrayList{"TIT2", "TALB", "TRCK"}.contains(frame.id);
    };
    const auto isNoPicture = [](const KnownFrame &frame) { return frame.id != "APIC"; };

    const bool isWritten = changeTagKeepingAudio(file, input, [&] { ID3Tag::writeMetadata(written, file); });
    require(isWritten || !isKnown, "a tag that can be walked in one way only is written");
    if (isWritten) {
        require(ID3Tag::readMetadata(file) == written, "written tags read back");
        requireKept(readFile(file), known, isNotManaged, true, "a write keeps every other frame whole");
    }
    const bool isEmbedded =
        changeTagKeepingAudio(file, input, [&] { ID3Tag::embedCover(cover, "png", file); });
    require(isEmbedded || !isKnown, "a cover goes into a tag that can be walked in one way only");
    if (isEmbedded) {
        require(!ID3Tag::readCoverImage(file).isNull(), "an embedded cover reads back");
        requireKept(readFile(file), known, isNoPicture, true,
                    "an embedded cover keeps every other frame whole");
    }
    const bool isStripped =
        changeKeepingAudio(file, input, [&] { MP3MetadataSanitizer::stripInPlace(file); });
    // Without its pictures, a tag may come to be walked in more ways than one, and is then left alone.
    const bool isStrippedKnown = isKnown && hasOneWalk(cooked.withoutPictures);
    require(isStripped || !isStrippedKnown, "pictures come out of a tag that can be walked in one way only, "
                                            "with or without them");
    require(!isStripped || !isKnown || readFile(file) == cooked.withoutPictures,
            "stripping takes out exactly the pictures");
    const bool hasOddTagSize = input.size() >= 10 && input.startsWith("ID3")
                               && std::ranges::any_of(input.sliced(6, 4), [](char byte) { return byte < 0; });
    require(!isStripped || !hasOddTagSize, "a tag size with a top bit set is refused");
    if (isStripped) {
        require(!MP3MetadataSanitizer::layout(file).hasPictures(), "no picture is left");
        require(MP3MetadataSanitizer::verifyStrippedCopy(original, file), "a stripped file verifies");
        // Unsynchronised as a whole, a frame's stored bytes depend on what follows it; the comparison
        // with the recipe's copy without pictures stands for this there.
        if (cooked.form != Form::unsynchronisedV23)
            requireKept(readFile(file), known, isNoPicture, false,
                        "stripping keeps every other frame byte for byte");
    }
    return 0;
}
