/*
 * Turns a plan of regions into finished MP3 files by running ffmpeg. The plan is first laid out as
 * a list of outputs, one per region or one for all. Each output then becomes an argument list with
 * a filter graph that cuts its regions and, if there are several, joins them. The outputs are
 * rendered in parallel, and their progress flows into one sum behind a mutex. A file is checked
 * after encoding and enters the result in a last step that goes through the outputs in order.
 */
#include "editor/export/ExportRendering.h"

#include "audiofiles/AudioCheck.h"
#include "audiofiles/MediaTool.h"
#include "base/Parallel.h"
#include "base/Text.h"
#include "editor/project/Regions.h"
#include "library/LibraryError.h"

#include <QLocale>
#include <QRegularExpression>

#include <mutex>

namespace brumelo {

namespace {

// Each output weighs at least this much, so the total that ProgressSum divides by stays above zero
// even when the regions have no length.
constexpr double shortestDuration = 0.001;
constexpr qsizetype longestStem = 80;

struct Output
{
    Path url;
    EditorRegions regions;

    double duration() const { return std::max(totalRegionDuration(regions), shortestDuration); }
};

std::vector<Output> outputsOf(const ExportPlan &plan, const Path &workFolder)
{
    if (!plan.isSeparate)
        return {{workFolder / "Audioeditor Export.mp3", plan.regions}};
    std::vector<Output> outputs;
    for (const EditorRegion &region : plan.regions) {
        // The number keeps regions of the same title apart: a second region called "Intro" gets
        // the stem "002 Intro".
        const QString stem =
            formatted("%1 %2", zeroPadded(qint64(outputs.size()) + 1, 3), exportFileStem(region.title));
        outputs.push_back({workFolder / fittedFileName(stem, ".mp3"), {region}});
    }
    return outputs;
}

/// Adds up the progress of outputs that are rendered at the same time.
class ProgressSum
{
public:
    // The outputs and the callback are held by reference and have to outlive this object.
    ProgressSum(const std::vector<Output> &outputs, const ExportProgress &report)
        : m_outputs(outputs), m_report(report), m_fractions(outputs.size())
    {
    }

    void advance(std::size_t index, double fraction)
    {
        const std::scoped_lock lock(m_mutex);
        m_fractions[index] = fraction;
        report();
    }

    /// Called in the order of the outputs.
    void finish(std::size_t index)
    {
        const std::scoped_lock lock(m_mutex);
        m_fractions[index] = 1;
        report();
        // Moved on only after the report, so that the last of three files still reports 3 of 3 and
        // not 4.
        m_position = index + 2;
    }

private:
    void report() const
    {
        // Files count by their length: of two with 60 and 180 seconds, the first finished and the
        // second half done give (60 + 90) / 240 = 0.625.
        double done = 0;
        double total = 0;
        for (std::size_t index = 0; index < m_outputs.size(); ++index) {
            done += m_fractions[index] * m_outputs[index].duration();
            total += m_outputs[index].duration();
        }
        m_report(m_position, m_outputs.size(), done / total);
    }

    const std::vector<Output> &m_outputs;
    const ExportProgress &m_report;
    std::mutex m_mutex;
    std::vector<double> m_fractions;
    std::size_t m_position = 1;
};

/// The shortest text that reads back exactly, without an exponent, which ffmpeg does not take.
QString filterTime(double seconds)
{
    const QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    return text.contains('.') ? text : QString(text + ".0");
}

} // namespace

Paths renderExport(const ExportPlan &plan, const Path &ffmpeg, const Path &workFolder,
                   const ExportProgress &progress)
{
    const std::vector<Output> outputs = outputsOf(plan, workFolder);
    ProgressSum sum(outputs, progress);
    Paths files;
    const auto render = [&](std::size_t index) {
        const Output &output = outputs[index];
        MediaTool::runWithProgress(
            ffmpeg, ffmpegExportArguments(output.regions, output.url, plan.sources, plan.encoder),
            output.duration(), [&](double fraction) { sum.advance(index, fraction); });
        // That ffmpeg ran through is not enough: the written file is examined too, and a damaged
        // one fails the whole export.
        if (AudioCheckResult::checkFile(output.url).health == AudioHealth::damaged)
            throw AudioImportError(AudioImportError::conversionFailed);
    };
    forEachInParallel(outputs.size(), render, [&](std::size_t index) {
        // `files` has no lock of its own, so this step relies on running for one index at a time,
        // in order.
        files.push_back(outputs[index].url);
        sum.finish(index);
    });
    return files;
}

Arguments ffmpegExportArguments(const EditorRegions &regions, const Path &output,
                                const EditorSources &sources, const EncoderSettings &encoder)
{
    Arguments arguments{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    QList<QUuid> inputs;
    QStringList chains;
    QStringList labels;
    for (std::size_t position = 0; position < regions.size(); ++position) {
        const EditorRegion &region = regions[position];
        const EditorSource *source = withID(sources, region.sourceID);
        if (!source)
            continue;
        // A source is opened once however many regions use it, and its place in `inputs` is the
        // number ffmpeg knows it by. Regions from A, B and A read from inputs 0, 1 and 0.
        if (!inputs.contains(source->id)) {
            inputs.append(source->id);
            arguments.insert(arguments.end(), {"-i", source->path});
        }
        labels.append(formatted("[a%1]", position));
        // atrim keeps the timestamps of the source, so each piece is set back to zero, where
        // concat expects its segments to start.
        chains.append(formatted("[%1:a:0]atrim=start=%2:end=%3,asetpts=PTS-STARTPTS%4",
                                inputs.indexOf(source->id), filterTime(region.start), filterTime(region.end),
                                labels.last()));
    }
    // No label at all counts as joined too, which keeps `first()` from being called on an empty
    // list.
    const bool isJoined = labels.size() != 1;
    chains.append(isJoined ? formatted("%1concat=n=%2:v=0:a=1[outa]", labels.join(""), labels.size())
                           : formatted("%1anull[outa]", labels.first()));
    // Joined pieces all take the format of the first, which could bring music down to that of a
    // telephone recording. The library's own format spares them.
    const Arguments format = isJoined ? Arguments{"-ar", "44100", "-ac", "2"} : Arguments{};
    // A region keeps the tags of its source, but not its title: else every chapter cut from one file
    // would show that file's title, and in a numbered folder the region's own title would be lost.
    const QString title = regions.size() == 1 ? trimmedSpaces(regions.front().title) : QString();
    // An empty title adds no option, since ffmpeg would take a bare "title=" as an order to delete
    // the tag copied from the first input.
    const Arguments titleTag = title.isEmpty() ? Arguments{} : Arguments{"-metadata", "title=" + title};

    // ffmpeg applies options to the file named after them, so the output path has to come last.
    return arguments + Arguments{"-filter_complex", chains.join(';'), "-map", "[outa]", "-map_metadata", "0"}
           + titleTag + Arguments{"-vn"} + format + encoderArguments(encoder)
           + Arguments{"-id3v2_version", "3", output};
}

QString exportFileStem(QString title)
{
    static const QRegularExpression separator(R"([/:\n\x{0B}\f\r\x{85}\x{2028}\x{2029}])");
    // "Teil 1/2" becomes "Teil 1-2", and a title of nothing but spaces falls back to the general
    // word.
    const QString stem = title.replace(separator, "-").trimmed();
    return stem.isEmpty() ? "Abschnitt" : firstCharacters(stem, longestStem);
}

} // namespace brumelo
