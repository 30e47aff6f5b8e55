#include "audiofiles/AudioCheck.h"

#include "audiofiles/MP3Duration.h"
#include "audiofiles/MediaTool.h"
#include "base/Text.h"
#include "platform/files/TemporaryItem.h"

#include <QRegularExpression>

#include <set>

namespace brumelo {

namespace {

constexpr qsizetype longestDetail = 500;
constexpr char unusualStream[] =
    "FFmpeg meldet ungewöhnliche Stream-Parameter; die vollständige Dekodierung war möglich.";

bool containsAny(const QString &text, const QStringList &parts, Qt::CaseSensitivity sensitivity)
{
    return std::ranges::any_of(parts, [&](const QString &part) { return text.contains(part, sensitivity); });
}

/// The number that `pattern` captures, when it lies outside the range.
std::optional<qint64> numberOutside(const QString &stream, const QRegularExpression &pattern, int lowest,
                                    int highest)
{
    const auto number = parseInteger(pattern.match(stream).captured(1));
    return number && (*number < lowest || *number > highest) ? number : std::nullopt;
}

std::optional<QString> unusualParameterIn(const QString &stream)
{
    static const QRegularExpression sampleRate(R"(Audio:.*?(\d{4,6}) Hz)");
    static const QRegularExpression bitrate(R"(Audio:.*?(\d{2,3}) kb/s)");

    if (const auto rate = numberOutside(stream, sampleRate, 8000, 48000))
        return formatted("Abtastrate %1 Hz liegt außerhalb des üblichen MP3-Bereichs für den Brumelo.",
                         *rate);
    if (containsAny(stream, {"5.1", "6 channels", "4 channels"}, Qt::CaseInsensitive))
        return "Mehrkanalton erkannt. Der Brumelo unterstützt üblicherweise Mono oder Stereo.";
    if (const auto rate = numberOutside(stream, bitrate, 8, 320))
        return formatted("Bitrate %1 kb/s liegt außerhalb des üblichen MP3-Bereichs.", *rate);
    return std::nullopt;
}

/// ffmpeg's line for the first audio stream, or nothing where the description holds a line for the
/// same stream more than once. Each stream's own line comes once and names its index, but a tag's
/// name is printed as it stands, line feeds and all, and may look like such a line. One under an
/// index that no stream has is above all of theirs, so the lowest audio index is a real stream's.
std::optional<QString> firstAudioStreamIn(const QString &description)
{
    static const QRegularExpression line(R"(^ {2}Stream #0:(\d+)\S*: (\w+: .*))",
                                         QRegularExpression::MultilineOption);
    std::set<int> indices;
    std::optional<int> audioIndex;
    QString audio;
    for (const QRegularExpressionMatch &match : line.globalMatch(description)) {
        const int index = match.captured(1).toInt();
        if (!indices.insert(index).second)
            return std::nullopt;
        if (match.captured(2).startsWith("Audio: ") && (!audioIndex || index < *audioIndex)) {
            audioIndex = index;
            audio = match.captured(2);
        }
    }
    return audio;
}

} // namespace

AudioCheckResult AudioCheckResult::checkFile(const Path &url, const std::stop_token &stop)
{
    const Path ffmpeg = MediaTool::require("ffmpeg");
    const auto outputOf = [&](const Arguments &arguments) {
        return QString::fromUtf8(MediaTool::run(
            ffmpeg, arguments, {.allowFailure = true, .includeErrorOutput = true, .stop = stop}));
    };
    const QString decodeOutput =
        outputOf({"-nostdin", "-hide_banner", "-v", "warning", "-xerror", "-err_detect", "explode", "-i", url,
                  "-map", "0:a:0", "-f", "null", "-"});
    // Layer III has no unusual rate or channel count, which spares most files a second start of ffmpeg.
    if (startsWithMP3Frames(url))
        return classify(url, decodeOutput, QString());
    // At the level of warnings ffmpeg does not describe the streams, so a second run reads the header,
    // under a name of ours: ffmpeg quotes the name of its input before the streams.
    const auto folder = TemporaryItem::privateFolder("brumelo-check-");
    const QString description =
        outputOf({"-nostdin", "-hide_banner", "-i", MediaTool::plainlyNamedLink(url, folder.path())});
    return classify(url, decodeOutput, firstAudioStreamIn(description));
}

AudioCheckResult AudioCheckResult::classify(const Path &url, const QString &decodeOutput,
                                            const std::optional<QString> &stream)
{
    using enum AudioHealth;
    static const QRegularExpression mp3Stream(R"(Audio:\s*mp3(?:\s|,))",
                                              QRegularExpression::CaseInsensitiveOption);

    if (decodeOutput.contains("does not contain any stream", Qt::CaseInsensitive))
        return {url, damaged, "Keine Audiospur gefunden."};
    if (stream && stream->contains("Audio:", Qt::CaseInsensitive) && !stream->contains(mp3Stream))
        return {url, suspicious,
                "Die Datei hat eine MP3-Endung, enthält laut FFmpeg aber einen anderen Audiocodec."};
    if (containsAny(
            decodeOutput,
            {"FFMPEG_EXIT_STATUS=", "Error while decoding", "Invalid data found", "corrupt", "Error number"},
            Qt::CaseSensitive))
        return {url, damaged, lastCharacters(decodeOutput, longestDetail)};
    // What the file holds is unknown, so a full decode is all that can be said for it.
    if (!stream)
        return {url, suspicious, unusualStream};
    if (const auto remark = unusualParameterIn(*stream))
        return {url, suspicious, *remark};
    if (containsAny(decodeOutput, {"deprecated pixel format", "Estimating duration from bitrate"},
                    Qt::CaseInsensitive))
        return {url, suspicious, unusualStream};
    return {
        url, healthy,
        "FFmpeg konnte die gesamte Datei ohne technischen Dekodierfehler lesen. Das garantiert keine Wiedergabe auf jedem Brumelo."};
}

} // namespace brumelo
