/*
 * Puts a front cover into an MP3 file's tag in place of all pictures it has. The image is checked,
 * and converted to JPEG where necessary, before `replaceTag` gets the new frame, the walk that
 * carries over the other frames and the offset where the audio begins. A tag that could not be
 * carried over in full is refused with a `CoverMetadataError`.
 */
#include "audiofiles/ID3Tag.h"
#include "audiofiles/Images.h"
#include "audiofiles/id3/Payloads.h"
#include "audiofiles/id3/Tables.h"
#include "audiofiles/id3/TagWriter.h"

namespace brumelo::ID3Tag {

using namespace id3;
using enum CoverMetadataErrorCase;

namespace {

constexpr qint64 smallestAudioFile = 4;
constexpr int jpegQuality = 90;
constexpr int probeEdge = 256;

Picture pictureFor(const QByteArray &bytes, const QString &typeHint)
{
    // PNG needs both the hint and the signature: PNG bytes under the hint "image/jpeg" are encoded
    // as JPEG below. JPEG bytes are known by their signature alone and kept whatever the hint
    // says.
    const bool staysPNG = typeHint.contains("png", Qt::CaseInsensitive) && bytes.startsWith("\x89PNG");
    if (staysPNG || bytes.startsWith("\xFF\xD8\xFF")) {
        // In full size a photo takes hundreds of megabytes, which is more than Qt will decode.
        if (decodeImage(bytes, probeEdge).isNull())
            throw CoverMetadataError(invalidImage);
        return {bytes, staysPNG ? "image/png" : "image/jpeg"};
    }

    const QByteArray jpeg = encodeJPEG(decodeImage(bytes), jpegQuality);
    if (jpeg.isEmpty())
        throw CoverMetadataError(invalidImage);
    return {jpeg, "image/jpeg"};
}

/// Refuses a tag that cannot be rewritten without loss.
qint64 audioOffsetOf(const TagReader &tag)
{
    const auto &header = tag.header();
    // Without a tag the audio starts at the first byte, and nothing is skipped.
    if (!header)
        return 0;
    if (!header->isKnownVersion())
        throw CoverMetadataError(unsupportedID3Version);
    if (!tag.isComplete() || !tag.hasSoundExtendedHeader())
        throw CoverMetadataError(invalidID3Tag);
    // Unsynchronisation is undone as the tag is read; ID3v2.2 defines no other flag but compression.
    if (header->version() == 2 && header->flags() & ~0x80)
        throw CoverMetadataError(unsupportedID3Flags);
    if (header->hasFooter())
        throw CoverMetadataError(unsupportedExtendedHeader);
    // With footers refused above, the audio begins right where the frames and padding end.
    return header->frameEnd();
}

void keepAllButPictures(TagReader &tag, const KeepFrame &keep)
try {
    for (auto frame = tag.frameAt(tag.firstFrameOffset()); frame && frame->hasID();
         frame = tag.frameAt(frame->end())) {
        // The walk stops at padding, which has no frame ID, but a frame that runs past the tag is
        // an error. Stopping there quietly would drop whatever follows it.
        if (!tag.holds(*frame) || (frame->isV22() && frame->size == 0))
            throw CoverMetadataError(invalidID3Tag);
        if (v23ID(frame->id).isEmpty())
            throw CoverMetadataError(unsupportedV22Frame, QString::fromLatin1(frame->id));
        // Pictures are converted as well, though the result is not used, so a damaged one refuses
        // the tag.
        const auto kept = converted(tag, *frame);
        if (!kept)
            throw CoverMetadataError(invalidID3Tag);
        // Skipped ahead of the flag check, because flags on a frame that is dropped anyway need
        // not stop the embedding.
        if (frame->isPicture())
            continue;
        if (frame->hasOtherFlags())
            throw CoverMetadataError(unsupportedID3Flags);
        // Frames that are to be discarded once the tag changes are left out, as this is such a
        // change.
        if (!frame->goesWithChangedTag())
            keep(*kept);
    }
} catch (const UnclearFrameEnd &) {
    throw CoverMetadataError(invalidID3Tag);
}

} // namespace

void embedCover(const QByteArray &image, const QString &typeHint, const std::optional<Path> &url)
{
    if (!url)
        throw CoverMetadataError(missingAudioFile);
    const File file = File::openForReading(*url);
    TagReader old(file);
    if (old.fileSize() < smallestAudioFile)
        throw CoverMetadataError(invalidAudioFile);

    // Encoded before anything is replaced, so an unusable image leaves the file as it was.
    const QByteArray cover = frameRecord("APIC", encodeFrontCover(pictureFor(image, typeHint)));
    if (!replaceTag(*url, old, {keepAllButPictures, cover, audioOffsetOf(old)}))
        throw CoverMetadataError(imageTooLarge);
}

} // namespace brumelo::ID3Tag
