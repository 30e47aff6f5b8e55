#pragma once

#include "platform/files/File.h"

#include <QHash>

#include <optional>
#include <vector>

/// The mechanism that all walks through a tag share. Each keeps its own rules of what to accept.
namespace brumelo::id3 {

inline constexpr qint64 tagHeaderSize = 10;
inline constexpr qint64 footerSize = 10;
inline constexpr qint64 dataLengthIndicatorSize = 4;

qint64 bigEndian(QByteArrayView bytes);

/// Seven bits of each byte; `isSynchsafe` tells whether the eighth is clear, as it should be.
qint64 synchsafe(QByteArrayView bytes);
bool isSynchsafe(QByteArrayView bytes);
QByteArray synchsafeBytes(qint64 number);

bool isAscii(QByteArrayView bytes);
bool isZero(QByteArrayView bytes);
bool isBetween(QByteArrayView bytes, char first, char last);

struct TagHeader
{
    QByteArray bytes;

    int version() const { return quint8(bytes[3]); }
    int flags() const { return quint8(bytes[5]); }
    qint64 size() const { return synchsafe(QByteArrayView(bytes).sliced(6)); }
    qint64 frameEnd() const { return tagHeaderSize + size(); }

    bool isKnownVersion() const { return version() >= 2 && version() <= 4; }
    bool isUnsynchronised() const { return flags() & 0x80; }
    /// ID3v2.2 and ID3v2.3 unsynchronise the whole tag, frame headers included, and count their sizes
    /// without the inserted zeros. ID3v2.4 does it frame by frame, within the sizes of its frames.
    bool isWhollyUnsynchronised() const { return isUnsynchronised() && version() < 4; }
    bool isCompressed() const { return version() == 2 && flags() & 0x40; }
    bool hasExtendedHeader() const { return version() != 2 && flags() & 0x40; }
    bool hasFooter() const { return version() == 4 && flags() & 0x10; }
};

/// What a frame's header says, unchecked.
struct Frame
{
    QByteArray header;
    QByteArray id;
    qint64 offset = 0;
    qint64 size = 0;
    int version = 0;
    /// An ID3v2.4 tag with the unsynchronisation flag has it in every frame, flagged or not.
    bool isInUnsynchronisedTag = false;

    qint64 payloadOffset() const { return offset + header.size(); }
    qint64 end() const { return payloadOffset() + size; }

    bool isV22() const { return id.size() == 3; }
    bool isPicture() const { return id == "APIC" || id == "PIC"; }

    /// Tag and file alter preservation: whether the frame is to go once the tag, or the audio, changes.
    /// They leave the payload as it is, and ID3v2.2 has neither.
    bool goesWithChangedTag() const { return statusFlags() & tagAlterFlag(); }
    bool goesWithChangedAudio() const { return statusFlags() & fileAlterFlag(); }

    /// The ID3v2.4 forms of a payload that `TagReader::payload` undoes.
    bool hasDataLengthIndicator() const { return formatFlags() & dataLengthFlag(); }
    bool isUnsynchronised() const { return version == 4 && (isInUnsynchronisedTag || formatFlags() & 0x02); }
    bool isStoredAsIs() const { return !hasDataLengthIndicator() && !isUnsynchronised(); }

    /// Any other flag: read only, a compressed, encrypted or grouped payload, or one that no version
    /// defines.
    bool hasOtherFlags() const
    {
        return (statusFlags() & ~(tagAlterFlag() | fileAlterFlag()))
               || (formatFlags() & ~(dataLengthFlag() | unsynchronisationFlag()));
    }

    /// Padding and binary rubbish have no id.
    bool hasID() const { return isAscii(id) && !isZero(id); }
    bool hasIDBetween(char first, char last) const;
    bool hasAcceptableID() const { return hasIDBetween(' ', 'Z'); }

private:
    quint8 statusFlags() const { return isV22() ? 0 : quint8(header[8]); }
    quint8 formatFlags() const { return isV22() ? 0 : quint8(header[9]); }
    quint8 dataLengthFlag() const { return version == 4 ? 0x01 : 0; }
    quint8 unsynchronisationFlag() const { return version == 4 ? 0x02 : 0; }
    /// Where ID3v2.3 and ID3v2.4 have them. Other versions define none that we know.
    quint8 tagAlterFlag() const { return version == 3 ? 0x80 : version == 4 ? 0x40 : 0; }
    quint8 fileAlterFlag() const { return version == 3 ? 0x40 : version == 4 ? 0x20 : 0; }
};

/// Thrown where an ID3v2.4 frame's size can be read both as the standard has it and as a plain number,
/// and the tag goes on soundly from either end, so that where the frame ends cannot be told. Each caller
/// stops there or refuses with its own text.
class UnclearFrameEnd : public std::exception
{
};

/// Bytes of a file's frame area that a reader is to see as if they were not there.
struct Cut
{
    qint64 offset = 0;
    qint64 length = 0;
};

/// Unsynchronised bytes as they were before a zero was put behind each 0xFF that could pass for the start
/// of an audio frame. With `removedZeros`, the offsets in the result of the bytes behind which one was.
QByteArray resynchronised(QByteArrayView bytes, std::vector<qint64> *removedZeros = nullptr);

/// Reads the pieces of a tag that are asked for, through a small window. Throws `FileError` and, for a
/// frame, `UnclearFrameEnd`.
///
/// The frame area of an ID3v2.2 or ID3v2.3 tag that is unsynchronised as a whole is read into memory and
/// resynchronised, and offsets into the frames count its bytes as they were before: the tag then reads as
/// if it had been stored without unsynchronisation, and `rawOffset` tells where a byte lies in the file.
class TagReader
{
public:
    /// With `cuts`, in file order, the tag reads as it would without them, and its size says so.
    TagReader(const File &file, qint64 fileSize, std::vector<Cut> cuts = {});
    explicit TagReader(const File &file) : TagReader(file, file.size()) {}

    const File &file() const { return m_file; }
    qint64 fileSize() const { return m_fileSize; }

    /// Nothing for a file without a tag, which then has no frames either.
    const std::optional<TagHeader> &header() const { return m_header; }

    /// Whether the file is as long as its tag claims to be.
    bool isComplete() const { return m_header && m_header->frameEnd() <= m_fileSize; }

    /// Where the first frame begins, behind the extended header; the end of the frames where that
    /// header does not fit into the tag or is not followed by a frame or the padding, which
    /// `hasSoundExtendedHeader` then tells.
    qint64 firstFrameOffset() const { return m_firstFrame; }
    bool hasSoundExtendedHeader() const { return m_hasSoundExtendedHeader; }

    /// Where the byte at `offset`, or the end of the frames there, lies in the file.
    qint64 rawOffset(qint64 offset) const;

    /// Nothing where no frame header fits into the tag. The payload may still overrun; see `holds`.
    /// Every walk through the frames takes their sizes from here, so that no two disagree on where a
    /// frame ends.
    std::optional<Frame> frameAt(qint64 offset);
    bool holds(const Frame &frame) const { return frame.end() <= m_frameEnd; }

    /// The forgiving walk: the next frame with a payload, or nothing where the tag stops making sense.
    std::optional<Frame> nextFrame(qint64 offset);
    std::optional<Frame> nextFrame() { return nextFrame(m_firstFrame); }

    QByteArray bytes(qint64 offset, qint64 length);
    /// What the frame holds, with its ID3v2.4 unsynchronisation and data length indicator undone.
    QByteArray payload(const Frame &frame);
    QByteArray payloadStart(const Frame &frame, qint64 atMost);

    /// Writes those bytes to `output`, from the file wherever they stand there as they are.
    void copy(qint64 offset, qint64 length, File &output);

private:
    QByteArray readExactly(qint64 offset, qint64 length) const;
    QByteArray readFile(qint64 offset, qint64 length) const;
    void resynchroniseFrames();
    void findFirstFrame();
    enum class SizeReading { standard, plain };

    qint64 v24SizeOf(qint64 payloadOffset, QByteArrayView field);
    bool leadsOnReadingEach(qint64 start, SizeReading reading);
    std::optional<qint64> endOfFrameAt(qint64 offset, SizeReading reading);
    bool leadsOn(qint64 offset);
    std::vector<qint64> endsOfFrameAt(qint64 offset);
    bool endsFrames(qint64 offset);
    bool looksLikeFrameAt(qint64 offset);

    const File &m_file;
    std::vector<Cut> m_cuts;
    qint64 m_fileSize;
    std::optional<TagHeader> m_header;
    qint64 m_frameEnd = 0;
    QByteArray m_window;
    qint64 m_windowOffset = 0;
    qint64 m_firstFrame = tagHeaderSize;
    bool m_hasSoundExtendedHeader = true;

    /// The frame area of a tag that is unsynchronised as a whole, and, in order, the offsets of the
    /// bytes behind which a zero was taken out.
    std::optional<QByteArray> m_resynchronised;
    std::vector<qint64> m_removedZeros;
    qint64 m_rawFrameEnd = 0;

    /// Where only zeros follow up to the end of the frames; found once it is needed.
    std::optional<qint64> m_paddingStart;
    /// By position: whether frames from there lead soundly to the padding or the end of the tag.
    QHash<qint64, bool> m_leadsOn;
    /// The same where every size is read in the one way.
    QHash<qint64, bool> m_leadsOnStandard;
    QHash<qint64, bool> m_leadsOnPlain;
};

} // namespace brumelo::id3
