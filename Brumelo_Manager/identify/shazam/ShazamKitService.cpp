/*
 * Recognises the music in a file by cutting short excerpts with ffmpeg and asking a catalog about
 * them. The track is measured first, then up to three starting points are tried until one excerpt
 * yields matches. A failing excerpt does not end the search; its reason is kept and reported only
 * if no other excerpt matches. All of this runs on the calling thread, which is why `ShazamJob`
 * moves it to the background.
 */
#include "identify/shazam/ShazamKitService.h"

#include "audiofiles/MediaTool.h"
#include "base/Text.h"

namespace brumelo {

namespace {

QString textOf(ShazamKitServiceErrorCase errorCase, const QString &detail)
{
    // Without a default the compiler can warn when a new case has no text.
    switch (errorCase) {
    case ShazamKitServiceError::lookupFailed:
        return "Die Shazam-Erkennung ist fehlgeschlagen: " + detail;
    case ShazamKitServiceError::noAudioTrack:
        return "In dieser Datei wurde keine Audiospur gefunden.";
    case ShazamKitServiceError::audioTooShort:
        return "Die Audiospur ist zu kurz, um sie mit Shazam zu erkennen.";
    case ShazamKitServiceError::couldNotCreateSignature:
        return "Für diese Audiodatei konnte keine Shazam-Signatur erstellt werden.";
    }
    Q_UNREACHABLE();
}

QByteArray runOnFirstTrack(const Arguments &input, const Path &file, const Arguments &output)
{
    // The position of the options matters to ffmpeg: those before -i apply to the input, so -ss
    // seeks there, and those after it apply to the output. "0:a:0" selects the first audio stream
    // and leaves out others such as embedded covers. The final "-" sends the output to stdout.
    return MediaTool::run(MediaTool::require("ffmpeg"), Arguments{"-v", "error"} + input
                                                            + Arguments{"-i", file, "-map", "0:a:0"} + output
                                                            + Arguments{"-"});
}

/// Walks the packets without decoding them, since a header's duration may be a mere estimate.
double trackDuration(const Path &file)
try {
    // The null format writes no data, so stdout carries nothing but the progress reports.
    const QString progress =
        QString::fromUtf8(runOnFirstTrack({}, file, {"-c", "copy", "-f", "null", "-progress", "pipe:1"}));
    // ffmpeg repeats its report while it runs, and only the last one covers the whole track. Its
    // microseconds become seconds: 12500000 gives 12.5. A value that is not a number counts as 0,
    // which `identify` rejects as too short.
    return parseDecimal(progress.section("out_time_us=", -1).section('\n', 0, 0)).value_or(0) / 1e6;
} catch (const MediaToolError &error) {
    // A missing audio stream can be told from other failures only by the wording of ffmpeg's
    // message. The rest are passed on as they are.
    if (error.message().contains("matches no streams"))
        throw ShazamKitServiceError(ShazamKitServiceError::noAudioTrack);
    throw;
}

/// Without a length, all from `start` on.
AudioExcerpt readExcerpt(const Path &file, double start, std::optional<double> length)
{
    Arguments range{"-ss", decimalText(start, 3)};
    if (length)
        range = range + Arguments{"-t", decimalText(*length, 3)};
    // The output format has to agree with `AudioExcerpt`, whose `duration` counts two bytes per
    // sample and one channel: 320000 bytes are 10 seconds.
    AudioExcerpt audio{runOnFirstTrack(
        range, file, {"-ac", "1", "-ar", QString::number(AudioExcerpt::sampleRate), "-f", "s16le"})};
    // ffmpeg may succeed and still deliver nothing, for instance when the start lies behind the
    // last sample.
    if (audio.samples.isEmpty())
        throw ShazamKitServiceError(ShazamKitServiceError::couldNotCreateSignature);
    return audio;
}

std::vector<ShazamMusicMatch> matchesOf(const AudioExcerpt &audio, ShazamCatalog &catalog)
{
    const ShazamSignature signature = catalog.generateSignature(audio);
    // A signature outside the catalog's limits is not looked up and counts as no match, not as a
    // failure.
    if (signature.duration < catalog.minimumQuerySignatureDuration()
        || signature.duration > catalog.maximumQuerySignatureDuration())
        return {};

    std::vector<ShazamMusicMatch> matches;
    for (const ShazamMediaItem &item : catalog.match(signature)) {
        if (const auto match = ShazamMusicMatch::from(item))
            matches.push_back(*match);
    }
    return matches;
}

} // namespace

std::optional<ShazamMusicMatch> ShazamMusicMatch::from(const ShazamMediaItem &item)
{
    const QString title = item.title.trimmed();
    const QString artist = item.artist.trimmed();
    // Tested after trimming, so a title of mere spaces is dropped as well.
    if (title.isEmpty())
        return std::nullopt;
    // The ID has to identify the match for the selection, so it falls back from Shazam's to Apple
    // Music's and then to artist and title, as in "Can|Vitamin C".
    return ShazamMusicMatch{
        .id = item.shazamID.value_or(item.appleMusicID.value_or(artist + '|' + title)),
        .title = title,
        .artist = artist,
        .genre = item.genres.value(0),
        .shazamURL = item.webURL,
        .appleMusicURL = item.appleMusicURL,
        .confidence = item.confidence,
    };
}

ShazamKitServiceError::ShazamKitServiceError(ShazamKitServiceErrorCase errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

std::vector<ShazamMusicMatch> ShazamKitService::identify(const Path &file, ShazamCatalog &catalog)
{
    const double duration = trackDuration(file);
    const double shortest = catalog.minimumQuerySignatureDuration();
    const double longest = catalog.maximumQuerySignatureDuration();
    // Staying 0.1 below the maximum leaves room for a signature slightly longer than requested,
    // which `matchesOf` would discard. A maximum of 12 gives 10, one of 8 gives 7.9.
    const double length = std::min(longest - 0.1, 10.0);
    // The last condition covers a catalog whose limits lie too close together: 3 and 3 would give
    // a length of 2.9.
    if (duration <= 0 || duration < shortest || length < shortest)
        throw ShazamKitServiceError(ShazamKitServiceError::audioTooShort);

    const std::vector<double> starts = excerptStarts(duration, length);
    QStringList failures;
    for (const double start : starts) {
        // A file within the maximum is read to its end from the first start: with a maximum of 12,
        // a file of 11 seconds is used in full, not just its first 10.
        const bool isWhole = start == 0 && duration <= longest;
        try {
            auto matches =
                matchesOf(readExcerpt(file, start, isWhole ? std::nullopt : std::optional(length)), catalog);
            if (!matches.empty())
                return matches;
        } catch (const std::exception &error) {
            failures << errorText(error);
        }
    }
    // An empty result is given only if no excerpt failed, so that a failed lookup is not mistaken
    // for unknown music.
    if (failures.isEmpty())
        return {};
    // The excerpts often fail for the same reason, which is then named once.
    failures.removeDuplicates();
    throw ShazamKitServiceError(ShazamKitServiceError::lookupFailed,
                                formatted(starts.size() == 1 ? "Kein Treffer nach %1 Audioausschnitt. %2"
                                                             : "Kein Treffer nach %1 Audioausschnitten. %2",
                                          starts.size(), failures.join(" · ")));
}

std::vector<double> ShazamKitService::excerptStarts(double duration, double length)
{
    std::vector<double> starts{0};
    // Each start is compared with the last one kept. With excerpts of 10 seconds, a file of 200
    // gives 0, 95 and 190, while one of 12 gives 0 and 2, because 1 is not more than a second
    // away. Negative starts of a file shorter than the excerpt drop out the same way.
    for (const double start : {(duration - length) / 2, duration - length}) {
        if (start - starts.back() > 1)
            starts.push_back(start);
    }
    return starts;
}

QString ShazamKitService::errorText(const std::exception &error)
{
    // `code` is generic because catalog errors have an int and the others an enum; `audioTooShort`
    // is shown as 2.
    const auto text = [&](const QString &domain, auto code) {
        return formatted("%1 (%2): %3", domain, static_cast<int>(code), messageOf(error));
    };
    if (const auto *failure = dynamic_cast<const ShazamCatalogError *>(&error))
        return text(failure->domain(), failure->code());
    if (const auto *failure = dynamic_cast<const ShazamKitServiceError *>(&error))
        return text("Brumelo_Manager.ShazamKitServiceError", failure->errorCase());
    if (const auto *failure = dynamic_cast<const MediaToolError *>(&error))
        return text("Brumelo_Manager.MediaToolError", failure->errorCase());
    return text("Brumelo_Manager.Error", 0);
}

} // namespace brumelo
