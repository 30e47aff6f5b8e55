/*
 * Walks the frames of an ID3 tag through a TagReader and turns them into track metadata or a
 * picture. Metadata comes from readSummary, which hands text frames to applyFrame, while the
 * picture functions walk on their own and read the payloads of picture frames alone. A FileError
 * or UnclearFrameEnd ends the walk and becomes an empty or partial result, so callers see neither.
 */
#include "audiofiles/ID3Tag.h"
#include "audiofiles/Images.h"
#include "audiofiles/id3/Payloads.h"
#include "audiofiles/id3/Tables.h"
#include "audiofiles/id3/TagReader.h"

namespace brumelo::ID3Tag {

using namespace id3;

namespace {

constexpr qint64 largestPictureTag = 0x7FFFFFF;

// No title is this long, and decoding one would take a multiple of its size.
constexpr qint64 largestTextFrame = 1 << 20;

// A later frame overwrites what an earlier one set, so with both TDRC and TYER the last one in the
// tag gives the year. Text that cannot be decoded leaves the field as it was.
void applyFrame(TagReader &tag, const Frame &frame, TrackMetadata &metadata)
{
    if (frame.size > largestTextFrame)
        return;
    // The tables hold four-letter ids, so TT2 of ID3v2.2 finds the title as TIT2.
    const QByteArray id = v23ID(frame.id);
    if (const auto field = fieldOfTextFrame(id)) {
        if (const auto text = decodeText(tag.payload(frame)))
            metadata.*field = field == &TrackMetadata::genre ? mappedGenre(*text) : *text;
    } else if (id == "TXXX") {
        const auto pair = decodePair(tag.payload(frame));
        if (const auto described = pair ? fieldOfDescription(pair->description) : nullptr)
            metadata.*described = pair->value;
    }
}

QImage firstCoverOf(TagReader &tag, std::optional<int> maximumEdge)
{
    for (auto frame = tag.nextFrame(); frame && frame->hasAcceptableID();
         frame = tag.nextFrame(frame->end())) {
        if (frame->id != "APIC")
            continue;
        QByteArray payload = tag.payload(*frame);
        // Undoing a data length indicator may leave nothing of a frame too short for one.
        const bool isKnownEncoding = !payload.isEmpty() && quint8(payload.front()) <= 3;
        const auto picture = isKnownEncoding ? decodeAPIC(std::move(payload)) : std::nullopt;
        // The first APIC frame decides: where it cannot be decoded, the result is a null image and
        // later ones are not tried, unlike in readEmbeddedPicture.
        return picture ? decodeImage(picture->bytes, maximumEdge) : QImage();
    }
    return {};
}

} // namespace

TrackMetadata readMetadata(const Path &url)
try {
    const File file = File::openForReading(url);
    return readSummary(file, file.size()).metadata;
} catch (const FileError &) {
    return {};
}

Summary readSummary(const File &file, qint64 fileSize)
{
    Summary summary;
    try {
        TagReader tag(file, fileSize);
        // The texts end at the first odd id, while pictures are still looked for behind it.
        bool readsTexts = tag.header() && !tag.header()->isCompressed();
        for (auto frame = tag.nextFrame(); frame; frame = tag.nextFrame(frame->end())) {
            // Once false, this stays false: after an id such as "Tit2", whose small letters lie
            // beyond 'Z', even a proper TALB is skipped.
            readsTexts = readsTexts && frame->hasAcceptableID();
            if (frame->isPicture())
                summary.mayHavePicture = true;
            else if (readsTexts)
                applyFrame(tag, *frame, summary.metadata);
        }
    } catch (const FileError &) {
        // A failed read leaves open whether a picture follows, so the flag errs towards yes.
        // Fields already filled are kept.
        summary.mayHavePicture = true;
    } catch (const UnclearFrameEnd &) {
        // No walk goes further, so what lies behind is neither shown nor moved.
    }
    return summary;
}

std::optional<Picture> readEmbeddedPicture(const Path &url)
try {
    const File file = File::openForReading(url);
    TagReader tag(file);
    // isComplete is false without a header, so it has to be tested before the header is
    // dereferenced.
    if (!tag.isComplete() || tag.header()->size() > largestPictureTag)
        return std::nullopt;
    for (auto frame = tag.nextFrame(); frame; frame = tag.nextFrame(frame->end())) {
        if (!frame->isPicture())
            continue;
        if (auto picture = (frame->isV22() ? decodePIC : decodeAPIC)(tag.payload(*frame)))
            return picture;
    }
    return std::nullopt;
} catch (const FileError &) {
    return std::nullopt;
} catch (const UnclearFrameEnd &) {
    return std::nullopt;
}

QImage readCoverImage(const Path &url, std::optional<int> maximumEdge)
try {
    const File file = File::openForReading(url);
    TagReader tag(file);
    // A file without a tag is itself decoded as an image.
    return tag.header() ? firstCoverOf(tag, maximumEdge) : decodeImage(file, maximumEdge);
} catch (const FileError &) {
    return {};
} catch (const UnclearFrameEnd &) {
    return {};
}

} // namespace brumelo::ID3Tag
