#pragma once

#include "base/Error.h"
#include "platform/files/Files.h"

#include <optional>
#include <vector>

namespace brumelo {

enum class MP3MetadataSanitizerErrorCase { invalidTag, cannotCreateOutput, unsupportedPictureTag };

class MP3MetadataSanitizerError : public CasedError<MP3MetadataSanitizerErrorCase>
{
public:
    using enum MP3MetadataSanitizerErrorCase;

    MP3MetadataSanitizerError(MP3MetadataSanitizerErrorCase errorCase, const QString &fileName);
};

/// Takes the pictures out of an MP3 file's tag and leaves every other byte as it is. Everything here
/// blocks, and throws an `MP3MetadataSanitizerError`, a `FileError` or `Cancelled`.
namespace MP3MetadataSanitizer {

struct ByteRange
{
    qint64 offset = 0;
    qint64 length = 0;

    bool operator==(const ByteRange &) const = default;
};

struct Layout
{
    qint64 fileSize = 0;
    std::optional<QByteArray> tagHeader;
    qint64 tagSize = 0;
    /// The first byte after the footer, and the first after the frames and their padding.
    qint64 tagEnd = 0;
    qint64 frameEnd = 0;
    std::optional<QByteArray> footer;
    /// Whole frames, in file order.
    std::vector<ByteRange> pictures;

    bool hasPictures() const { return !pictures.empty(); }
    qint64 strippedSize() const;
};

Layout layout(const Path &url);

/// Writes the source without its pictures into a file that the caller has created, and will close or,
/// after a failure, remove. It gets the source's time.
void stripPictures(const Path &source, File &output, const std::stop_token &stop = {});

/// Whether `copy` is exactly what `stripPictures` makes of `source`.
bool verifyStrippedCopy(const Path &source, const Path &copy, const std::stop_token &stop = {});

/// Swaps the file for its stripped copy in one step. A file without pictures is not touched.
void stripInPlace(const Path &url);

} // namespace MP3MetadataSanitizer
} // namespace brumelo
