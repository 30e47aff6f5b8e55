#pragma once

#include "audiofiles/ID3Errors.h"
#include "audiofiles/TrackMetadata.h"
#include "platform/files/File.h"

#include <QImage>

#include <optional>

/// The ID3v2 tag at the start of an MP3 file. Versions 2.2 to 2.4 are read, unsynchronised or not and
/// with or without an extended header; 2.3 is written, plainly.
/// Everything here blocks and may run on any thread.
namespace brumelo::ID3Tag {

struct Summary
{
    TrackMetadata metadata;
    /// False only where `readEmbeddedPicture` is sure to find nothing.
    bool mayHavePicture = false;
};

struct Picture
{
    QByteArray bytes;
    QString mimeType;
};

/// The readers never fail: what cannot be opened or understood gives what was found until then.
TrackMetadata readMetadata(const Path &url);

/// For the scan. Reads 4 KiB at a time and steps over pictures, so most files cost one read.
Summary readSummary(const File &file, qint64 fileSize);

/// The first picture that can be parsed, whatever its type.
std::optional<Picture> readEmbeddedPicture(const Path &url);

/// The file itself when it is an image, else the first picture of its tag, else a null image.
/// With a `maximumEdge`, a larger image is scaled down while it is decoded.
QImage readCoverImage(const Path &url, std::optional<int> maximumEdge = {});

/// Replaces the frames that `TrackMetadata` stands for and keeps all others, except those that are
/// flagged to go once the tag changes, and refuses an ID3v2.2 frame that ID3v2.3 has no place for. The
/// file is swapped in one step, so it is unchanged when an `ID3MetadataError` or a `FileError` is thrown.
void writeMetadata(const TrackMetadata &metadata, const Path &url);

/// Throws `verificationFailed` unless the file reads back as a file with these tags must.
void verifyMetadata(const TrackMetadata &expected, const Path &url);

/// Makes the image the only picture of the tag, and keeps the other frames as `writeMetadata` does.
/// The file is unchanged when a `CoverMetadataError` or a `FileError` is thrown.
void embedCover(const QByteArray &image, const QString &typeHint, const std::optional<Path> &url);

} // namespace brumelo::ID3Tag
