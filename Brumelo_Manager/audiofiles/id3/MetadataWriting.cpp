/*
 * Writes a track's metadata into its ID3 tag and checks the result by reading it again. The new
 * tag consists of the old frames that hold none of our fields, followed by fresh frames for the
 * fields that are set. `verifyMetadata` belongs after `writeMetadata` and compares against the
 * values as the reader would return them.
 */
#include "audiofiles/ID3Tag.h"
#include "audiofiles/id3/Payloads.h"
#include "audiofiles/id3/Tables.h"
#include "audiofiles/id3/TagWriter.h"

namespace brumelo::ID3Tag {

using namespace id3;

namespace {

/// Refuses a tag that cannot be rewritten without loss.
qint64 audioOffsetOf(TagReader &tag)
{
    const auto &header = tag.header();
    if (!header)
        return 0;
    if (header->isCompressed())
        throw ID3MetadataError(ID3MetadataError::unsupportedCompressedV22);
    if (!tag.isComplete() || !tag.hasSoundExtendedHeader())
        throw ID3MetadataError(ID3MetadataError::invalidID3Tag);

    // A footer that is announced but missing must not cost ten bytes of audio.
    const qint64 end = header->frameEnd();
    // If the frames end at 1000 and "3DI" stands there, the audio starts at 1010; without those
    // three bytes it starts at 1000, whatever the header says.
    const bool hasFooter =
        header->hasFooter() && end + footerSize <= tag.fileSize() && tag.bytes(end, 3) == "3DI";
    return hasFooter ? end + footerSize : end;
}

bool isManaged(TagReader &tag, const Frame &frame)
{
    // Only the description decides, so a long value is not read in full. A value cut off here may
    // decode to an empty text, which does no harm. A description with no terminator in this
    // stretch is not one of ours, and its frame is kept.
    constexpr qint64 enoughForOurDescriptions = 128;
    const QByteArray id = v23ID(frame.id);
    if (id != "TXXX")
        return fieldOfTextFrame(id);
    const auto pair = decodePair(tag.payloadStart(frame, enoughForOurDescriptions));
    return pair && fieldOfDescription(pair->description);
}

void keepForeignFrames(TagReader &tag, const KeepFrame &keep)
try {
    for (auto frame = tag.nextFrame(); frame; frame = tag.nextFrame(frame->end())) {
        if (frame->isV22() && !frame->hasAcceptableID())
            return;
        if (frame->hasOtherFlags())
            throw ID3MetadataError(ID3MetadataError::unsupportedID3Flags);
        // Comes before the ID is looked at, so a frame that is dropped anyway cannot refuse the
        // tag for having no ID3v2.3 counterpart.
        if (frame->goesWithChangedTag())
            continue;
        // Dropping a frame would lose what a tagger wrote there, and no reader would tell.
        if (v23ID(frame->id).isEmpty())
            throw ID3MetadataError(ID3MetadataError::unsupportedV22Frame, QString::fromLatin1(frame->id));
        const auto kept = converted(tag, *frame);
        if (!kept)
            throw ID3MetadataError(ID3MetadataError::invalidID3Tag);
        // Our own frames are left out even where the new value is empty, which is how a field gets
        // cleared.
        if (!isManaged(tag, *frame))
            keep(*kept);
    }
} catch (const UnclearFrameEnd &) {
    throw ID3MetadataError(ID3MetadataError::invalidID3Tag);
}

// An empty field gets no frame at all; since its old frame is not kept either, it reads as not set
// afterwards.
QByteArray framesFor(const TrackMetadata &metadata)
{
    QByteArray frames;
    for (const auto &[id, field] : managedTextFrames) {
        if (!(metadata.*field).isEmpty())
            frames += frameRecord(id, encodeText(metadata.*field));
    }
    for (const auto &[description, field] : managedDescriptions) {
        if (!(metadata.*field).isEmpty())
            frames += frameRecord("TXXX", encodePair({description, metadata.*field}));
    }
    return frames;
}

TrackMetadata asReadBack(TrackMetadata metadata)
{
    // Text frames lose control and format characters at their ends when read, so a title ending in
    // U+200B would never compare equal. Values of TXXX frames are not trimmed by `decodePair` and
    // stay as they are here.
    for (const auto &[id, field] : managedTextFrames)
        metadata.*field = withoutInvisibleEnds(metadata.*field);
    metadata.genre = mappedGenre(metadata.genre);
    return metadata;
}

} // namespace

void writeMetadata(const TrackMetadata &metadata, const Path &url)
{
    const File file = File::openForReading(url);
    TagReader old(file);
    // `audioOffsetOf` is evaluated before `replaceTag` is entered, so a tag it refuses is never
    // touched.
    if (!replaceTag(url, old, {keepForeignFrames, framesFor(metadata), audioOffsetOf(old)}))
        throw ID3MetadataError(ID3MetadataError::tagTooLarge);
}

void verifyMetadata(const TrackMetadata &expected, const Path &url)
{
    if (readMetadata(url) != asReadBack(expected))
        throw ID3MetadataError(ID3MetadataError::verificationFailed, fileName(url));
}

} // namespace brumelo::ID3Tag
