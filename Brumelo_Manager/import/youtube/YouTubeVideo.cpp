/*
 * Describes a video as yt-dlp reports it and decides which addresses are accepted. fromJson()
 * copies the fields without judging them; the artist, the chapter lengths and the usable chapters
 * are worked out on demand, so odd values are sorted out there. The messages for import errors are
 * also built here.
 */
#include "import/youtube/YouTubeVideo.h"

#include "base/Text.h"

#include <cmath>

namespace brumelo {

namespace {

// Only invalidVideoInfo puts `detail` into its text.
QString textOf(YouTubeImportErrorCase errorCase, const QString &detail)
{
    using enum YouTubeImportErrorCase;
    switch (errorCase) {
    case invalidVideoInfo:
        return formatted("Videoinformationen konnten nicht gelesen werden: %1", detail);
    case invalidURL:
        return "Bitte eine HTTPS-URL zu einem einzelnen YouTube-Video eingeben. Playlists werden nicht importiert.";
    case noChapters:
        return "Dieses Video enthält keine verwendbaren Kapitel. Importiere es als eine Datei.";
    case invalidChapter:
        return "Mindestens ein Kapitel hat eine ungültige Zeitspanne.";
    case downloadOutputMissing:
        return "yt-dlp hat keine Audiodatei erzeugt.";
    }
    Q_UNREACHABLE();
}

// A chapter needs a start; its end and title may be missing.
YouTubeChapter chapterFrom(const Json &json)
{
    return {json["start_time"].number(), json["end_time"].optional(&Json::number),
            json["title"].optional(&Json::text)};
}

} // namespace

YouTubeImportError::YouTubeImportError(YouTubeImportErrorCase errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

YouTubeVideoInfo YouTubeVideoInfo::fromJson(const Json &json)
{
    // A video without chapters is normal and gives an empty list, whereas the id and the title are
    // required.
    const Json chapters = json["chapters"];
    return {
        .id = json["id"].text(),
        .webpageURL = json["webpage_url"].optional(&Json::text),
        .title = json["title"].text(),
        .uploader = json["uploader"].optional(&Json::text),
        .channel = json["channel"].optional(&Json::text),
        .duration = json["duration"].optional(&Json::number),
        .chapters = chapters.isAbsent() ? std::vector<YouTubeChapter>() : chapters.list(chapterFrom),
    };
}

QString YouTubeVideoInfo::artist() const
{
    // An empty channel counts as missing. If there is no uploader either, the result is an empty
    // string.
    return channel && !channel->isEmpty() ? *channel : uploader.value_or(QString());
}

// A chapter without an end runs to the end of the video: a start at 180 in a video of 240 seconds
// gives 60. The result is empty if neither end is known, and negative if the start lies behind the
// end.
std::optional<double> YouTubeVideoInfo::lengthOf(const YouTubeChapter &chapter) const
{
    const auto end = chapter.end ? chapter.end : duration;
    return end ? std::optional(*end - chapter.start) : std::nullopt;
}

std::vector<YouTubeChapter> YouTubeVideoInfo::usableChapters() const
{
    std::vector<YouTubeChapter> usable;
    std::ranges::copy_if(chapters, std::back_inserter(usable), [this](const YouTubeChapter &chapter) {
        // An empty optional compares as less than 0, so a chapter of unknown length is dropped as
        // well. A start at 300 in a video of 240 seconds gives -60 and is dropped too.
        return std::isfinite(chapter.start) && chapter.start >= 0 && lengthOf(chapter) > 0;
    });
    return usable;
}

QString watchPageAddress(const QString &videoID)
{
    return "https://www.youtube.com/watch?v=" + videoID;
}

std::optional<QUrl> validatedYouTubeURL(const QString &text)
{
    static const QStringList hosts = {"youtube.com",       "www.youtube.com", "m.youtube.com",
                                      "music.youtube.com", "youtu.be",        "www.youtube-nocookie.com"};
    // QUrl puts the scheme and the host into lower case.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // The host must equal an entry in full; containing one is not enough. The path is not looked
    // at, so a playlist address passes here and is refused only after yt-dlp has answered.
    return url.isValid() && url.scheme() == "https" && hosts.contains(url.host()) ? std::optional(url)
                                                                                  : std::nullopt;
}

} // namespace brumelo
