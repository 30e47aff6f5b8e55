// Layer: library
// A reorder in a profile while another program has left much unwritten on the same disk, against a flush
// of that whole disk, which would wait for all of it.

#include "base/Text.h"
#include "bench/support/Bench.h"
#include "library/CardLayout.h"
#include "library/LibraryModel.h"
#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "support/audiofiles/AudioFixtures.h"

#include <QCoreApplication>

#include <algorithm>
#include <fstream>

namespace brumelo::bench {

namespace {

constexpr qint64 pendingBytes = 2'000'000'000;

constexpr int rounds = 3;

/// As a download or a copy in the file manager leaves it: in memory, not yet on the disk. Always a new
/// file: ext4 starts writing a file that was cut to nothing and written again as soon as it is closed.
void writeUnflushed(const Path &file)
{
    if (fileInfo(file))
        throw Error("The unrelated data would replace a file.");
    const std::string chunk(1 << 20, 'x');
    std::ofstream stream(file, std::ios::binary);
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

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values.at(values.size() / 2);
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

    // Each round gives both the same fresh 2 GB, written just before, with nothing else pending: how
    // much of it the disk has taken meanwhile depends on the machine, not on the command.
    std::vector<double> syncfs;
    std::vector<double> reorder;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const Path unrelated = place.path() / formatted("download-%1", round).toStdString();
        writeUnflushed(unrelated);
        syncfs.push_back(secondsOf([&] { flushVolume(place.path()); }));
        removeItem(unrelated);
        flushVolume(place.path());

        writeUnflushed(unrelated);
        const auto [from, to] = round % 2 == 0 ? std::pair(0, 1) : std::pair(1, 0);
        reorder.push_back(secondsOf([&] { await(library.moveTrack(from, to)); }));
        waitUntilIdle(library);
        if (library.folder(1)->tracks.at(to).title != "Lied 1")
            throw Error("The reorder did not move the track.");
        removeItem(unrelated);
        flushVolume(place.path());
        ratios.push_back(reorder.back() / syncfs.back());
    }

    report("syncfs with 2 GB pending", median(syncfs), "s");
    report("reorder in a profile with 2 GB pending", median(reorder), "s");
    expectAtMost("reorder in a profile with 2 GB pending / syncfs", median(ratios), 0.1, "×");
}

} // namespace brumelo::bench
