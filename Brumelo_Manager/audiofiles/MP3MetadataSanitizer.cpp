/*
 * Removes the embedded pictures from MP3 files while copying all other tag frames and the audio
 * byte for byte. A `Source` opens the file and works out its `Layout`, which holds the places of
 * the pictures; `forEachPiece` then describes the stripped copy. Writing and verifying both follow
 * that one description, so they cannot disagree about what the copy should hold. Doubtful tags are
 * refused while the layout is read, before any output is written.
 */
#include "audiofiles/MP3MetadataSanitizer.h"

#include "audiofiles/ID3Tag.h"
#include "audiofiles/id3/TagReader.h"
#include "base/Text.h"
#include "platform/files/AtomicFile.h"

namespace brumelo {

using namespace id3;
using enum MP3MetadataSanitizerErrorCase;

namespace {

QString patternOf(MP3MetadataSanitizerErrorCase errorCase)
{
    switch (errorCase) {
    case invalidTag:
        return "Die MP3-Tags in „%1“ sind beschädigt und können nicht sicher verarbeitet werden.";
    case cannotCreateOutput:
        return "Die bereinigte MP3-Datei „%1“ konnte nicht angelegt werden.";
    case unsupportedPictureTag:
        return "Das Coverformat in „%1“ lässt sich nicht sicher aus den MP3-Tags entfernen.";
    }
    Q_UNREACHABLE();
}

} // namespace

MP3MetadataSanitizerError::MP3MetadataSanitizerError(MP3MetadataSanitizerErrorCase errorCase,
                                                     const QString &fileName)
    : CasedError(errorCase, formatted(patternOf(errorCase), fileName))
{
}

namespace MP3MetadataSanitizer {

namespace {

/// Runs `action`; a file that ends before its layout says so counts as damaged.
auto guardingShortReads(const auto &action)
try {
    return action();
} catch (const FileError &error) {
    // ENODATA stands for a read past the end of the file. Other file errors pass through
    // unchanged. No path is known here, hence the general word in place of a name.
    if (error.code() == ENODATA)
        throw MP3MetadataSanitizerError(invalidTag, "Datei");
    throw;
}

AtomicFile replacementFor(const Path &url)
try {
    // Only a failure to create the file gets this error; one while writing or committing is
    // reported as it comes.
    return AtomicFile(url, Access::shared, ".brumelo-coverless-");
} catch (const FileError &) {
    throw MP3MetadataSanitizerError(cannotCreateOutput, fileName(url));
}

void requireSound(bool isSound, const Path &url)
{
    if (!isSound)
        throw MP3MetadataSanitizerError(invalidTag, fileName(url));
}

/// Where a range of the tag as it reads lies in the file.
ByteRange rawRange(const TagReader &tag, const ByteRange &range)
{
    // Unsynchronisation puts extra zero bytes into the file, so both ends have to be mapped: a
    // range of 100 bytes with two such zeros inside takes up 102 in the file.
    const qint64 offset = tag.rawOffset(range.offset);
    return {offset, tag.rawOffset(range.offset + range.length) - offset};
}

struct WalkedFrame
{
    ByteRange range;
    bool isPicture = false;

    bool operator==(const WalkedFrame &) const = default;
};

std::vector<WalkedFrame> framesOf(TagReader &tag, qint64 start, const Path &url)
try {
    std::vector<WalkedFrame> frames;
    // A header of zeros is padding and ends the walk like the end of the tag does.
    for (auto frame = tag.frameAt(start); frame && !isZero(frame->header);
         frame = tag.frameAt(frame->end())) {
        // A frame with an odd ID or one that reaches beyond the tag makes the whole tag count as
        // damaged, since a wrong size would make the cuts hit other data.
        requireSound(frame->hasIDBetween('0', 'Z') && tag.holds(*frame), url);
        frames.push_back({{frame->offset, frame->end() - frame->offset}, frame->isPicture()});
    }
    return frames;
} catch (const UnclearFrameEnd &) {
    throw MP3MetadataSanitizerError(invalidTag, fileName(url));
}

/// Where ID3v2.4 sizes can be read in two ways, the pictures' leaving may change which of them leads on.
/// The copy must read as the file does, else it would hide or cut frames that it holds whole.
void requireSameFramesWithout(const std::vector<WalkedFrame> &frames, TagReader &tag, qint64 start,
                              const Path &url)
{
    std::vector<Cut> cuts;
    std::vector<WalkedFrame> kept;
    // Sums up the pictures passed so far. With frames at 10 (100 bytes), 110 (a picture of 5000)
    // and 5110 (50 bytes), the last is expected at 110 in the copy. Cuts are file ranges, whereas
    // expected positions are those of the tag as it reads.
    qint64 shift = 0;
    for (const WalkedFrame &frame : frames) {
        if (frame.isPicture) {
            const ByteRange raw = rawRange(tag, frame.range);
            cuts.push_back({raw.offset, raw.length});
            shift += frame.range.length;
        } else {
            kept.push_back({{frame.range.offset - shift, frame.range.length}});
        }
    }
    // Reads the source as if the cuts were already gone, so the result is tested before anything
    // is written.
    TagReader stripped(tag.file(), tag.fileSize(), std::move(cuts));
    requireSound(framesOf(stripped, start, url) == kept, url);
}

std::vector<ByteRange> findPictures(TagReader &tag, const Path &url)
{
    requireSound(tag.hasSoundExtendedHeader(), url);
    const qint64 start = tag.firstFrameOffset();
    const std::vector<WalkedFrame> frames = framesOf(tag, start, url);
    std::vector<ByteRange> pictures;
    for (const WalkedFrame &frame : frames) {
        if (frame.isPicture)
            pictures.push_back(rawRange(tag, frame.range));
    }
    // Without a picture, what was unsynchronised before it may come to read otherwise as well.
    const TagHeader &header = *tag.header();
    if (!pictures.empty() && (header.version() == 4 || header.isWhollyUnsynchronised()))
        requireSameFramesWithout(frames, tag, start, url);
    return pictures;
}

Layout readLayout(const File &file, const Path &url)
{
    TagReader tag(file);
    // Without a tag there are no pictures either, and the copy is the whole file.
    if (!tag.header())
        return {.fileSize = tag.fileSize()};

    const TagHeader &header = *tag.header();
    Layout layout{
        .fileSize = tag.fileSize(),
        .tagHeader = header.bytes,
        .tagSize = header.size(),
        .tagEnd = header.frameEnd() + (header.hasFooter() ? footerSize : 0),
        .frameEnd = header.frameEnd(),
    };
    // The size bytes must be synchsafe, that is below 128 each, or the tag's end cannot be relied
    // on.
    requireSound(header.isKnownVersion() && isSynchsafe(header.bytes.last(4)), url);
    requireSound(layout.tagEnd <= layout.fileSize, url);
    if (header.hasFooter())
        layout.footer = tag.bytes(layout.frameEnd, footerSize);

    // In such a tag the sizes do not tell where a frame ends in the file.
    if (header.isCompressed()) {
        // Such a tag cannot be cut frame by frame: with a readable picture it is refused, without
        // one it is left whole.
        if (ID3Tag::readEmbeddedPicture(url))
            throw MP3MetadataSanitizerError(unsupportedPictureTag, fileName(url));
        return layout;
    }
    layout.pictures = findPictures(tag, url);
    requireSound(!layout.footer || layout.footer->startsWith("3DI"), url);
    return layout;
}

/// A file and its layout, taken from the same open descriptor.
struct Source
{
    explicit Source(const Path &url)
        : file(File::openForReading(url)), layout(guardingShortReads([&] { return readLayout(file, url); }))
    {
    }

    // Must stay declared before `layout`, whose initializer reads from it.
    File file;
    Layout layout;
};

/// Tells the stripped copy from front to back, as new bytes and as ranges of the source.
void forEachPiece(const Layout &layout, const std::function<void(QByteArrayView)> &putBytes,
                  const std::function<void(qint64 offset, qint64 length)> &putRange)
{
    // The pieces come in file order and add up to `strippedSize`, which relies on the pictures
    // being in ascending order without overlap.
    if (!layout.hasPictures())
        return putRange(0, layout.fileSize);

    // The tag shrinks by as much as the file does. A tag size of 20,000 with 5,000 bytes of
    // pictures becomes 15,000, written as the synchsafe bytes 00 00 75 18.
    const QByteArray newSize = synchsafeBytes(layout.tagSize - (layout.fileSize - layout.strippedSize()));
    // The first 6 bytes, with ID, version and flags, stay; only the 4 size bytes change, so the
    // header keeps its length.
    putBytes(layout.tagHeader->first(6).append(newSize));
    qint64 position = tagHeaderSize;
    for (const ByteRange &picture : layout.pictures) {
        putRange(position, picture.offset - position);
        position = picture.offset + picture.length;
    }
    putRange(position, layout.frameEnd - position);
    // The footer repeats the size and has to agree with the header.
    if (layout.footer)
        putBytes(layout.footer->first(6).append(newSize));
    putRange(layout.tagEnd, layout.fileSize - layout.tagEnd);
}

void writeStripped(const Source &source, File &output, const std::stop_token &stop)
{
    guardingShortReads([&] {
        forEachPiece(
            source.layout, [&](QByteArrayView bytes) { output.write(bytes); },
            [&](qint64 offset, qint64 length) { output.append(source.file, offset, length, stop); });
    });
}

} // namespace

qint64 Layout::strippedSize() const
{
    // Header and footer are rewritten at the same length, so the pictures account for the entire
    // difference.
    qint64 size = fileSize;
    for (const ByteRange &picture : pictures)
        size -= picture.length;
    return size;
}

Layout layout(const Path &url)
{
    return Source(url).layout;
}

void stripPictures(const Path &source, File &output, const std::stop_token &stop)
{
    const Source opened(source);
    const FileTime modified = opened.file.info().modified;
    writeStripped(opened, output, stop);
    // Set after the last write, as writing would change the time again.
    output.setModified(modified);
}

bool verifyStrippedCopy(const Path &source, const Path &copy, const std::stop_token &stop)
{
    const Source opened(source);
    const File copied = File::openForReading(copy);
    // The cheap test comes first and also catches extra bytes at the end, which the comparison
    // below would not see.
    if (copied.size() != opened.layout.strippedSize())
        return false;

    // With both files at hand, comparing their bytes says what digests would, at less cost.
    bool isEqual = true;
    qint64 position = 0;
    const auto compare = [&](QByteArrayView expected) {
        // After the first difference the copy is no longer read. A short read differs in length
        // and so counts as unequal.
        isEqual = isEqual && QByteArrayView(copied.read(position, expected.size())) == expected;
        position += expected.size();
    };
    guardingShortReads([&] {
        forEachPiece(opened.layout, compare, [&](qint64 offset, qint64 length) {
            opened.file.readChunks(offset, length, compare, stop);
        });
    });
    return isEqual;
}

void stripInPlace(const Path &url)
{
    const Source opened(url);
    // A file without pictures is not rewritten at all.
    if (!opened.layout.hasPictures())
        return;
    AtomicFile replacement = replacementFor(url);
    writeStripped(opened, replacement.content(), {});
    // Until this point the file at `url` is the original; if writing throws, the commit is never
    // reached.
    replacement.commit();
}

} // namespace MP3MetadataSanitizer
} // namespace brumelo
