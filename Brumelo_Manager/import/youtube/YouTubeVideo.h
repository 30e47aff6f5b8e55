#pragma once

#include "base/Json.h"

#include <QUrl>

#include <optional>
#include <vector>

namespace brumelo {

enum class YouTubeImportErrorCase {
    invalidVideoInfo,
    invalidURL,
    noChapters,
    invalidChapter,
    downloadOutputMissing
};

class YouTubeImportError : public CasedError<YouTubeImportErrorCase>
{
public:
    using enum YouTubeImportErrorCase;

    /// Only `invalidVideoInfo` has a detail.
    explicit YouTubeImportError(YouTubeImportErrorCase errorCase, const QString &detail = {});
};

/// Times are seconds from the start of the video.
struct YouTubeChapter
{
    double start = 0;
    std::optional<double> end;
    std::optional<QString> title;
};

/// What we use of yt-dlp's description of a video.
struct YouTubeVideoInfo
{
    QString id;
    std::optional<QString> webpageURL;
    QString title;
    std::optional<QString> uploader;
    std::optional<QString> channel;
    std::optional<double> duration;
    std::vector<YouTubeChapter> chapters;

    static YouTubeVideoInfo fromJson(const Json &json);

    QString artist() const;

    /// A chapter without an end runs to the end of the video, if that is known.
    std::optional<double> lengthOf(const YouTubeChapter &chapter) const;

    /// Those that can become files, in their order.
    std::vector<YouTubeChapter> usableChapters() const;
};

QString watchPageAddress(const QString &videoID);

/// Nothing unless the text is an HTTPS address on one of YouTube's hosts.
std::optional<QUrl> validatedYouTubeURL(const QString &text);

} // namespace brumelo
