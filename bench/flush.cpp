// Layer: library
// A reorder in a profile while another program has left much unwritten on the same disk, against a flush
// of that whole disk, which would wait for all of it.

#include "base/Text.h"
#include "bench/support/Bench.h"
#include "library/CardLayout.h"
#include "library/LibraryModel.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "support/audiofiles/AudioFixtures.h"

#include <QCoreApplication>

#include <fstream>

namespace brumelo::bench {

namespace {

constexpr qint64 pendingBytes = 2'000'000'000;

/// As a download or a copy in the file manager leaves it: in memory, not yet on the disk.
void writeUnflushed(const Path &file)
{
    const std::string chunk(1 << 20, 'x');
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    for (qint64 written = 0; written < pendingBytes; written += qint64(chunk.size()))
        stream.write(chunk.data(), std::streamsize(chunk.size()));
    if (!stream.flush())
        throw Error("The unrelated data could not be written.");
}

void waitUntilIdle(LibraryModel &library)
{
    runUntil([&] {
        return library.queue().isIdle() && !library.isLoading() && !library.isRearranging()
               && !library.isDiscoveringVolumes();
    });
}

} // namespace

void run()
{
    // On the disk that holds the build, which the temporary folder need not be.
    const Path build = toPath(QCoreApplication::applicationDirPath()).parent_path();
    const TemporaryItem place(workingPath(build, ".bench-flush-"));
    createDirectory(place.path());
    qputenv("XDG_DATA_HOME", (place.path() / "share").c_str());

    LibraryModel library;
    await(library.createProfile("Kinderzimmer"));
    await(library.createFolder());
    await(library.scanFinished());
    const Path folder = library.rootURL().value() / numberedFolderName(1);
    if (!isWithin(folder, place.path()))
        throw Error("The profile does not lie beside the build.");
    for (std::size_t position = 0; position < 60; ++position)
        test::makeFile(folder / trackFileName(position),
                       test::taggedMP3({.title = formatted("Lied %1", position + 1)}));
    flushVolume(folder);
    library.reload();
    waitUntilIdle(library);
    library.showFolder(1);
    if (library.folder(1)->tracks.size() != 60)
        throw Error("The profile does not show its 60 tracks.");

    const Path unrelated = place.path() / "download";
    writeUnflushed(unrelated);
    const double syncfs = secondsOf([&] { flushVolume(place.path()); });
    writeUnflushed(unrelated);
    const double reorder = secondsOf([&] { await(library.moveTrack(0, 1)); });
    waitUntilIdle(library);
    removeItem(unrelated);
    if (library.folder(1)->tracks.at(1).title != "Lied 1")
        throw Error("The reorder did not move the track.");

    report("syncfs with 2 GB pending", syncfs, "s");
    report("reorder in a profile with 2 GB pending", reorder, "s");
    expectAtMost("reorder in a profile with 2 GB pending / syncfs", reorder / syncfs, 0.1, "×");
}

} // namespace brumelo::bench
