// Layer: import
// The decode check should use all cores, and showing a result should not depend on the list's length.

#include "audiofiles/MediaTool.h"
#include "bench/support/Bench.h"
#include "import/check/VerdictList.h"
#include "import/check/VerdictModel.h"
#include "platform/files/Files.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace brumelo::bench {

namespace {

// Compares one decoder run after another with the model's own check of the same 64 files, three
// minutes of noise each.
void measureChecking()
{
    const Path ffmpeg = MediaTool::require("ffmpeg");
    const Path original = test::scratch("original.mp3");
    MediaTool::run(ffmpeg,
                   {"-f", "lavfi", "-i", "anoisesrc=d=180:r=44100", "-ac", "2", "-b:a", "192k", original});
    std::vector<VerdictModel::Row> rows;
    while (rows.size() < 64) {
        rows.push_back({test::scratch(std::to_string(rows.size()) + ".mp3"), "Titel"});
        // Separate copies, so that each row has a file of its own without encoding it 64 times.
        copyFile(original, rows.back().url, Flush::later);
    }

    const double oneByOne = secondsOf([&] {
        for (const VerdictModel::Row &row : rows)
            MediaTool::run(ffmpeg, {"-nostdin", "-v", "warning", "-xerror", "-err_detect", "explode", "-i",
                                    row.url, "-map", "0:a:0", "-f", "null", "-"});
    });
    VerdictModel model(rows, VerdictModel::Details::shown, nullptr);
    const double checking = secondsOf([&] { await(model.check([](int) {})); });

    report("64 decode runs, one after the other", oneByOne, "s");
    // The demand grows with the cores up to eight: four ask for a speed-up of 1.5, eight or more
    // for 3.
    expectAtLeast("speed-up of the check", oneByOne / checking,
                  3.0 * std::min(QThread::idealThreadCount(), 8) / 8, "×");
    // The files are freshly encoded, so a single flag is a false alarm.
    expectAtMost("sound files that were flagged", model.flaggedCount(), 0, "files");
}

// `rowCount` changes only the length of the list; the work per result stays the same.
double microsecondsPerResult(int rowCount)
{
    constexpr int results = 2000;
    VerdictModel model(std::vector<VerdictModel::Row>(rowCount, {"001.mp3", "Titel", true}),
                       VerdictModel::Details::shown, nullptr);
    // Declared after the model, so the list is destroyed first and never outlives what it shows.
    const std::unique_ptr<QWidget> list(verdictList(&model));
    list->resize(660, 400);
    list->show();
    QApplication::processEvents();

    const auto showResults = [&] {
        for (int count = 0; count < results; ++count) {
            // Goes round the first ten rows, and handling events after each result puts the
            // repainting into the measured time.
            model.setResult(count % 10, {{}, AudioHealth::suspicious, {}});
            QApplication::processEvents();
        }
    };
    // The best of five passes leaves out disturbances: 0.5 s for 2000 results are 250 µs each.
    return bestSecondsOf(5, showResults) / results * 1e6;
}

} // namespace

void run()
{
    measureChecking();
    const double inShortList = microsecondsPerResult(255);
    report("showing a result among 255 rows", inShortList, "µs");
    // Judges the ratio of both lists rather than a time, so the limit does not depend on the
    // machine's speed.
    expectAtMost("among 25,000 rows", microsecondsPerResult(25000) / inShortList, 1.25, "× that");
}

} // namespace brumelo::bench
