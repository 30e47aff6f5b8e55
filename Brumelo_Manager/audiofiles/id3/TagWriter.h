#pragma once

#include "audiofiles/id3/TagReader.h"

#include <functional>

namespace brumelo::id3 {

/// A frame of the old tag on its way into the new one. Its payload is `prefix`, then a range of the tag as
/// its reader reads it.
struct KeptFrame
{
    QByteArray id;
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray prefix;
    /// Readers stop at an id that is not.
    bool hasAcceptableID = true;
    /// The only flag that a kept frame can carry into ID3v2.3.
    bool goesWithChangedAudio = false;
};

using KeepFrame = std::function<void(const KeptFrame &)>;

/// The frame as ID3v2.3 has it, with what ID3v2.4 does to its payload undone; nothing for an ID3v2.2
/// frame without a partner, a PIC frame that cannot be converted or a frame too short for its data length
/// indicator. Of its flags it carries file alter preservation only: the callers drop or refuse a frame
/// with any other.
std::optional<KeptFrame> converted(TagReader &tag, const Frame &frame);

/// A whole ID3v2.3 frame.
QByteArray frameRecord(const QByteArray &id, const QByteArray &payload);

struct NewTag
{
    /// Called once to measure and again to write, so that no list of frames is held. It may throw to refuse.
    std::function<void(TagReader &, const KeepFrame &)> walkKeptFrames;
    QByteArray newFrames;
    qint64 audioOffset = 0;
};

/// Swaps the file at `url`, which `old` reads, for one with an ID3v2.3 tag and the same audio.
/// False, with nothing written, when the frames are more than a tag can hold.
[[nodiscard]] bool replaceTag(const Path &url, TagReader &old, const NewTag &tag);

} // namespace brumelo::id3
