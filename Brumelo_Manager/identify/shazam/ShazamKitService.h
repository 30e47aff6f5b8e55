#pragma once

#include "base/Path.h"
#include "identify/shazam/ShazamCatalog.h"

namespace brumelo {

/// One recording that a file may be.
struct ShazamMusicMatch
{
    QString id;
    QString title;
    QString artist;
    QString genre;
    std::optional<QUrl> shazamURL;
    std::optional<QUrl> appleMusicURL;
    std::optional<double> confidence;

    /// Nothing for an item without a title.
    static std::optional<ShazamMusicMatch> from(const ShazamMediaItem &item);
};

/// The values are the codes that `errorText` shows.
enum class ShazamKitServiceErrorCase { lookupFailed, noAudioTrack, audioTooShort, couldNotCreateSignature };

class ShazamKitServiceError : public CasedError<ShazamKitServiceErrorCase>
{
public:
    using enum ShazamKitServiceErrorCase;

    /// Only `lookupFailed` has a detail.
    explicit ShazamKitServiceError(ShazamKitServiceErrorCase errorCase, const QString &detail = {});
};

namespace ShazamKitService {

/// The matches of the first excerpt that has any; empty when none matched and none failed. Blocks, and
/// throws a `ShazamKitServiceError`, or a `MediaToolError` for a file that cannot be read.
std::vector<ShazamMusicMatch> identify(const Path &file, ShazamCatalog &catalog);

/// The beginning, middle and end of the file, as far as they lie more than a second apart.
std::vector<double> excerptStarts(double duration, double length);

/// "domain (code): reason".
QString errorText(const std::exception &error);

} // namespace ShazamKitService
} // namespace brumelo
