#include "audiofiles/id3/TagWriter.h"

#include "audiofiles/id3/Payloads.h"
#include "audiofiles/id3/Tables.h"
#include "platform/files/AtomicFile.h"

#include <QtEndian>

namespace brumelo::id3 {

namespace {

constexpr qint64 largestFrameArea = 0x0FFFFFFF;

constexpr char fileAlterFlag = 0x40;

QByteArray frameHeader(const QByteArray &id, qint64 payloadSize, char statusFlags = 0)
{
    QByteArray sizeAndFlags(6, '\0');
    qToBigEndian<quint32>(payloadSize, sizeAndFlags.data());
    sizeAndFlags[4] = statusFlags;
    return id + sizeAndFlags;
}

/// Everything of the frame that is not copied from the old file.
QByteArray leadOf(const KeptFrame &frame)
{
    const char statusFlags = frame.goesWithChangedAudio ? fileAlterFlag : 0;
    return frameHeader(frame.id, frame.prefix.size() + frame.length, statusFlags) + frame.prefix;
}

} // namespace

std::optional<KeptFrame> converted(TagReader &tag, const Frame &frame)
{
    const QByteArray id = v23ID(frame.id);
    if (id.isEmpty())
        return std::nullopt;
    if (!frame.isStoredAsIs()) {
        if (frame.hasDataLengthIndicator() && frame.size < dataLengthIndicatorSize)
            return std::nullopt;
        // ID3v2.3 has neither form, so the frame goes over as it reads.
        return KeptFrame{.id = id,
                         .prefix = tag.payload(frame),
                         .hasAcceptableID = frame.hasAcceptableID(),
                         .goesWithChangedAudio = frame.goesWithChangedAudio()};
    }
    if (frame.id != "PIC")
        return KeptFrame{.id = id,
                         .offset = frame.payloadOffset(),
                         .length = frame.size,
                         .hasAcceptableID = frame.hasAcceptableID(),
                         .goesWithChangedAudio = frame.goesWithChangedAudio()};

    const auto prefix = apicPrefixFor(tag.payloadStart(frame, smallestPicturePayload));
    if (!prefix)
        return std::nullopt;
    return KeptFrame{id, frame.payloadOffset() + picPrefixSize, frame.size - picPrefixSize, *prefix};
}

QByteArray frameRecord(const QByteArray &id, const QByteArray &payload)
{
    return frameHeader(id, payload.size()) + payload;
}

bool replaceTag(const Path &url, TagReader &old, const NewTag &tag)
{
    qint64 frameArea = tag.newFrames.size();
    tag.walkKeptFrames(old,
                       [&](const KeptFrame &frame) { frameArea += leadOf(frame).size() + frame.length; });
    if (frameArea > largestFrameArea)
        return false;

    AtomicFile replacement(url);
    // Swapping needs only the right to change the folder, and would override a write protection.
    if (!isWritable(url))
        throw FileError(FileError::write, url, EACCES);

    File &output = replacement.content();
    output.write(QByteArray("ID3\3\0\0", 6) + synchsafeBytes(frameArea));
    const auto writeKeptFrames = [&](bool withAcceptableID) {
        tag.walkKeptFrames(old, [&](const KeptFrame &frame) {
            if (frame.hasAcceptableID != withAcceptableID)
                return;
            output.write(leadOf(frame));
            if (frame.length > 0)
                old.copy(frame.offset, frame.length, output);
        });
    };
    writeKeptFrames(true);
    output.write(tag.newFrames);
    // These come last, where they hide nothing.
    writeKeptFrames(false);
    output.append(old.file(), tag.audioOffset, old.fileSize() - tag.audioOffset);
    replacement.commit();
    return true;
}

} // namespace brumelo::id3
