// Layer: library
// Imports an album of FLAC files, against the same ffmpeg runs one after the other.

#include "bench/support/Bench.h"
#include "library/LibraryModel.h"
#include "library/files/Conversion.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"

#include <QThread>

namespace brumelo::bench {

void run()
{
    constexpr std::size_t trackCount = 24;
    Paths sources{test::makeTone(test::scratch("album/0.flac"), {.seconds = 180})};
    while (sources.size() < trackCount) {
        sources.push_back(test::scratch("album") / (std::to_string(sources.size()) + ".flac"));
        copyFile(sources.front(), sources.back());
    }

    LibraryModel library;
    await(library.createProfile("Kinderzimmer"));
    await(library.createFolder());
    await(library.scanFinished());

    const double inTurn = secondsOf([&] {
        for (const Path &source : sources)
            convertToMP3(source, test::scratch("converted.mp3"), currentEncoderSettings());
    });
    const double imported = secondsOf([&] {
        await(library.importFiles(sources, LibraryImportDestination::folder(1)));
        await(library.scanFinished());
    });
    if (library.folder(1)->tracks.size() != trackCount)
        throw Error("The import did not bring all tracks.");

    report("one after the other", inTurn, "s");
    report("import", imported, "s");
    // Four times as fast on eight cores, and in proportion on fewer.
    expectAtLeast("speed-up", inTurn / imported, std::min(QThread::idealThreadCount(), 8) / 2.0, "×");
}

} // namespace brumelo::bench
