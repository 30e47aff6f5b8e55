/*
 * Joins a one-second sine per frequency in a single ffmpeg filter graph, and finds the frequencies
 * again by counting sign changes in the decoded samples.
 */
#include "support/editor/Tones.h"

#include "audiofiles/MediaTool.h"
#include "base/Text.h"
#include "support/platform/Sandbox.h"

#include <cmath>

namespace brumelo::test {

Path makeTones(const Path &path, const Tones &frequencies)
{
    QString sines;
    // The semicolons so far number the labels, as each entry adds one: {400, 600} gives [s0] and
    // [s1], which the next loop lists for concat.
    for (const int frequency : frequencies)
        sines += formatted("sine=f=%1:d=1,volume=5[s%2];", frequency, sines.count(';'));
    for (std::size_t index = 0; index < frequencies.size(); ++index)
        sines += formatted("[s%1]", index);
    MediaTool::run(MediaTool::require("ffmpeg"),
                   {"-y", "-filter_complex", formatted("%1concat=n=%2:v=0:a=1", sines, frequencies.size()),
                    makeFile(path)});
    return path;
}

Tones tonesOf(const Path &path)
{
    constexpr qsizetype rate = 8000;
    const QByteArray samples =
        MediaTool::run(MediaTool::require("ffmpeg"),
                       {"-i", path, "-ac", "1", "-ar", QString::number(rate), "-f", "s8", "-"});

    // A wave crosses zero twice, so the crossings in the middle half of a second are its frequency.
    Tones tones;
    // Second 0 is judged by samples 2000 to 5999, clear of the joins. The comparison also reads
    // sample 6000, hence the strict bound.
    for (qsizetype first = rate / 4; first + rate / 2 < samples.size(); first += rate) {
        int crossings = 0;
        for (qsizetype index = first; index < first + rate / 2; ++index)
            crossings += (qint8(samples[index]) < 0) != (qint8(samples[index + 1]) < 0);
        // For example, 437 crossings give 4.37, which rounds to 4 and so to 400 Hz.
        tones.push_back(int(std::lround(crossings / 100.0)) * 100);
    }
    return tones;
}

} // namespace brumelo::test
