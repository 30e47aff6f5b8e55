#include "editor/project/Waveform.h"

#include "audiofiles/MediaTool.h"
#include "base/Parallel.h"
#include "library/LibraryError.h"
#include "platform/files/TemporaryItem.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace brumelo {

namespace {

constexpr int sampleRate = 4000;
constexpr qint64 sampleSize = sizeof(float);
constexpr qint64 wantedPeakCount = 1000;

struct DescribedLength
{
    double seconds = 0;
    /// Whether only the samples tell the length.
    bool isEstimated = false;
};

DescribedLength describedLength(const Path &ffmpeg, const Path &input)
{
    const QString description = QString::fromUtf8(MediaTool::run(
        ffmpeg,
        {"-nostdin", "-hide_banner", "-i", input, "-map", "0:a:0", "-vn", "-t", "0.001", "-f", "null", "-"},
        {.allowFailure = true, .includeErrorOutput = true}));

    // Tags are printed too, but indented further than ffmpeg's own lines.
    static const QRegularExpression duration(R"(^  Duration: (\d+):(\d+):(\d+(?:\.\d+)?))",
                                             QRegularExpression::MultilineOption);
    // An estimate, and the length that the header of a file cut short still gives, are both wrong.
    static const QRegularExpression estimate(
        R"(^\[[^\]\n]*\] (?:Estimating duration from bitrate|filesize and duration do not match))",
        QRegularExpression::MultilineOption);
    // The name of a tag is printed as it stands, line feeds and all, before the length, which ffmpeg
    // gives once. Where the description has it more than once, only the samples can be trusted.
    static const QRegularExpression durationLine("^  Duration: ", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = duration.match(description);
    if (!match.hasMatch())
        throw AudioImportError(AudioImportError::conversionFailed);
    const bool isFaked = description.count(durationLine) > 1;
    return {match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60
                + match.captured(3).toDouble(),
            isFaked || description.contains(estimate)};
}

void decodeSamples(const Path &ffmpeg, const Path &url, const Path &target)
{
    File samples = File::create(target);
    // On its standard output ffmpeg would otherwise write each small packet by itself.
    MediaTool::runIntoFile(ffmpeg,
                           {"-nostdin", "-hide_banner", "-v", "error", "-i", url, "-map", "0:a:0", "-ac", "1",
                            "-ar", QString::number(sampleRate), "-flush_packets", "0", "-f", "f32le", "-"},
                           samples);
    samples.close();
}

Peaks reduceToPeaks(const File &samples, qint64 count)
{
    const qint64 bucketSize = std::max<qint64>(count / wantedPeakCount, 1);
    Peaks peaks;
    for (qint64 first = 0; first < count; first += bucketSize) {
        float peak = 0;
        const qint64 length = std::min(bucketSize, count - first);
        samples.readChunks(first * sampleSize, length * sampleSize, [&peak](QByteArrayView chunk) {
            float highest = peak;
            for (qsizetype offset = 0; offset < chunk.size(); offset += sampleSize)
                highest = std::max(highest, std::abs(qFromLittleEndian<float>(chunk.data() + offset)));
            peak = highest;
        });
        // An infinite peak could never be saved.
        peaks.append(std::min(peak, std::numeric_limits<float>::max()));
    }
    return peaks;
}

} // namespace

EditorSource readWaveform(const Path &url, const QUuid &id)
{
    const Path ffmpeg = MediaTool::require("ffmpeg");

    // The size of a bucket follows from the number of samples, so they wait in a file until it is known.
    const auto folder = TemporaryItem::privateFolder("brumelo-waveform-");
    const Path spoolPath = folder.path() / "samples";
    const Path link = MediaTool::plainlyNamedLink(url, folder.path());
    DescribedLength described;
    forEachInParallel(2, [&](std::size_t run) {
        if (run == 0)
            described = describedLength(ffmpeg, link);
        else
            decodeSamples(ffmpeg, url, spoolPath);
    });

    const File samples = File::openForReading(spoolPath);
    const qint64 count = samples.size() / sampleSize;
    const double duration = described.isEstimated ? double(count) / sampleRate : described.seconds;
    if (count == 0 || duration <= 0 || !std::isfinite(duration))
        throw AudioImportError(AudioImportError::conversionFailed);
    return {id, url, duration, reduceToPeaks(samples, count)};
}

} // namespace brumelo
