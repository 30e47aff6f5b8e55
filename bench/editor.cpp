// Layer: editor
#include "appmodel/AppModel.h"
#include "audiofiles/MediaTool.h"
#include "base/Text.h"
#include "bench/support/Bench.h"
#include "editor/AudioEditorView.h"
#include "editor/export/ExportRendering.h"
#include "editor/project/ProjectStore.h"
#include "editor/project/Waveform.h"
#include "editor/views/WaveformView.h"
#include "platform/files/Files.h"
#include "widgets/look/Theme.h"

#include <QAbstractButton>
#include <QTest>

namespace brumelo::bench {

namespace {

using test::scratch;

// Puts the common options first: no reading from standard input, and no messages below errors.
QByteArray ffmpeg(const Arguments &arguments)
{
    return MediaTool::run(MediaTool::require("ffmpeg"), Arguments{"-nostdin", "-v", "error"} + arguments);
}

/// One encoded minute, repeated.
Path makeRecording(int minutes)
{
    const Path minute = scratch("minute.mp3");
    // The minute is encoded once and reused by later calls.
    if (!itemExists(minute))
        ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=60:c=pink:r=44100", "-ac", "2", "-b:a", "128k", minute});
    const Path file = scratch() / formatted("%1.mp3", minutes);
    // The option counts the repeats after the first pass, hence one less: 59 for an hour. Copying
    // the stream avoids encoding it again.
    ffmpeg({"-stream_loop", QString::number(minutes - 1), "-i", minute, "-c", "copy", file});
    return file;
}

// Cuts the source into `count` regions without gaps: 960 s in 32 parts give 30 s each. Both
// borders come from the same product, so one region ends exactly where the next begins. `count`
// must not be 0.
EditorRegions evenRegions(const EditorSource &source, int count)
{
    EditorRegions regions;
    const double length = source.duration / count;
    for (int index = 0; index < count; ++index)
        regions.push_back({QUuid::createUuid(), source.id, index * length, (index + 1) * length, "Kapitel"});
    return regions;
}

// Returns the ten-hour source, which `measureEditing` goes on to use, so that long file is read
// just once.
EditorSource measureWaveform()
{
    const Path hour = makeRecording(60);
    const auto decode = [&] {
        ffmpeg({"-y", "-i", hour, "-map", "0:a:0", "-ac", "1", "-ar", "4000", "-f", "f32le", "/dev/null"});
    };
    // In turns, so that a busy spell of the machine hits both.
    double bare = INFINITY;
    // Both start at infinity, so the first round always replaces them; the minimum then keeps the
    // least disturbed of four rounds.
    double ours = INFINITY;
    for (int round = 0; round < 4; ++round) {
        bare = std::min(bare, secondsOf(decode));
        ours = std::min(ours, secondsOf([&] { readWaveform(hour, {}); }));
    }
    report("waveform of one hour", ours, "s");
    // The plain decode is the floor, so the ratio shows what reading the waveform adds to it.
    expectAtMost("waveform against the bare decode", ours / bare, 1.15, "×");

    const Path audiobook = makeRecording(600);
    EditorSource source;
    const double memory = extraMegabytesOf([&] { source = readWaveform(audiobook, QUuid::createUuid()); });
    expectAtMost("extra memory for ten hours", memory, 64, "MB");
    return source;
}

void measureExport()
{
    // The length in seconds has to match the 16 minutes of the recording.
    const EditorSource source{QUuid::createUuid(), makeRecording(16), 16 * 60};
    const EditorRegions regions = evenRegions(source, 32);
    const Path folder = scratch("export");
    createDirectories(folder);
    const auto render = [&](const EditorRegions &some) {
        renderExport({.regions = some, .sources = {source}}, MediaTool::require("ffmpeg"), folder,
                     [](auto...) {});
    };

    // One export per region, so nothing can run side by side; the call below hands over all 32 at
    // once.
    const double oneByOne = secondsOf([&] {
        for (const EditorRegion &region : regions)
            render({region});
    });
    const double together = secondsOf([&] { render(regions); });
    report("export of 32 regions", together, "s");
    expectAtLeast("export against one after the other", oneByOne / together, 4, "×");
}

// Clicks the first button with exactly this title. Throws the title when there is none, so a
// renamed button ends the run instead of skewing the numbers.
void press(const QWidget &screen, const QString &title)
{
    for (QAbstractButton *button : screen.findChildren<QAbstractButton *>()) {
        if (button->text() == title)
            return button->click();
    }
    throw Error(title);
}

// Reads the store, not the editor, so it changes only once a save has gone through.
std::size_t storedRegionCount()
{
    const auto projects = loadStoredEditorProjects();
    return projects.empty() ? 0 : projects.front().project.regions.size();
}

/// Halves the first region again and again, and drags its end to and fro, until the autosave has stored
/// the new region: on a busy disk that takes as long as it takes.
void splitAndDrag(WaveformView *waveform, int round, std::size_t regions)
{
    // Halves the distance with each round: a width of 1400 gives 700, 350, 175 and 87, so each cut
    // falls to the left of the one before.
    const QPoint cut(waveform->width() >> round, 40);
    QTest::mouseClick(waveform, Qt::LeftButton, {}, cut);
    QTest::qWait(20);
    QTest::mousePress(waveform, Qt::LeftButton, {}, cut);
    // Jumps 50 pixels to the right and comes back step by step to the cut, so the border ends
    // where it was and the next round finds it in place.
    for (int step = 50; step >= 0; --step) {
        QTest::mouseMove(waveform, cut + QPoint(step, 0));
        QTest::qWait(5);
    }
    QTest::mouseRelease(waveform, Qt::LeftButton, {}, cut);
    // Waits for up to ten minutes.
    if (!QTest::qWaitFor([&] { return storedRegionCount() == regions; }, 600'000))
        throw Error("The regions were not split.");
}

void measureEditing(const EditorSource &source)
{
    constexpr int splits = 4;
    // Starts with 251 regions, so that the four splits end at 255.
    EditorRegions regions = evenRegions(source, 255 - splits);
    // Stretches the first region over the whole source, which gives the repeated halving room.
    regions.front().end = source.duration;
    // Has to be stored before the editor opens it by its button below.
    saveEditorProject({QUuid::createUuid(), "Hörbuch", {source}, regions, QDateTime::currentDateTime()});

    applyLook(Appearance::light);
    LibraryModel library;
    CardModel cards;
    AppModel app(library, cards);
    AudioEditorView editor(app, {}, {}, [] {});
    editor.resize(1400, 900);
    editor.show();
    QTest::qWait(100);
    report("opening the project", 1000 * secondsOf([&] {
                                      press(editor, "Öffnen");
                                      QCoreApplication::processEvents();
                                  }),
           "ms");
    press(editor, "Schneiden");
    QTest::qWait(1000);

    // Starts after the project is open and the view has settled, so only the splitting and
    // dragging count.
    StallMeter stalls;
    for (int round = 1; round <= splits; ++round)
        splitAndDrag(editor.findChild<WaveformView *>(), round, 255 - splits + round);
    expectAtMost("longest stall among 255 regions", stalls.longestMilliseconds(), 50, "ms");
}

} // namespace

// The folder has to exist before the first recording is written to it.
void run()
{
    createDirectories(scratch());
    measureEditing(measureWaveform());
    measureExport();
}

} // namespace brumelo::bench
