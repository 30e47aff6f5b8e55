// Layer: library
// Scans a full card and a full profile: 99 folders of 255 tagged tracks, from a warm cache.

#include "bench/support/Bench.h"
#include "library/LibraryModel.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace brumelo::bench {

namespace {

// Both sides of each comparison get this many passes and keep their fastest, so one disturbed pass
// does not decide the ratio.
constexpr int runs = 5;

// The title carries the track's place in its folder and the album the folder's number, so a scan
// can be checked by what it read. The returned paths keep the order of writing, and their number
// is folderCount times maximumTrackCount.
Paths fill(const Path &root, int folderCount, const QByteArray &cover = {})
{
    const QByteArray audio = test::silentAudio().repeated(2);
    Paths files;
    for (int number = 1; number <= folderCount; ++number) {
        for (std::size_t position = 0; position < maximumTrackCount; ++position) {
            const TrackMetadata tags{.title = QString("Kapitel %1").arg(position + 1),
                                     .artist = "Erzählerin",
                                     .album = QString("Hörspiel %1").arg(number),
                                     .trackNumber = QString::number(position + 1),
                                     .year = "2024"};
            files.push_back(test::makeFile(root / numberedFolderName(number) / trackFileName(position),
                                           test::taggedMP3(tags, cover, audio)));
        }
    }
    return files;
}

/// The least that any scan has to do, on one thread.
void touchEach(const Paths &files)
{
    // One buffer serves all files. A single read takes at most 4096 bytes from the start of each,
    // so the loop's cost does not grow with the size of a track.
    char buffer[4096];
    struct stat status;
    for (const Path &path : files) {
        const Descriptor file(::open(path.c_str(), O_RDONLY));
        if (::fstat(file.get(), &status) != 0 || ::read(file.get(), buffer, sizeof buffer) <= 0)
            throw FileError(FileError::read, path, errno);
    }
}

// The title of the very last track proves that tags were read and not just names listed: position
// 254 was written as "Kapitel 255". The caller must pass the folder count when the root is not
// full.
void scan(LibraryModel &library, std::size_t folderCount = maximumFolderNumber)
{
    library.reload();
    await(library.scanFinished());
    if (library.scanError() || library.folders().size() != folderCount
        || library.folders().back().tracks.back().title != "Kapitel 255")
        throw Error("The scan did not find the tracks.");
}

// Only the ratio has a limit; the milliseconds are merely reported. With a loop of 100 ms and a
// limit of 2, a scan may take 200 ms. The library must show a full root, as scan is called with
// its default count.
void compare(const QString &name, LibraryModel &library, const Paths &files, double limit)
{
    const double loop = bestSecondsOf(runs, [&] { touchEach(files); });
    const double seconds = bestSecondsOf(runs, [&] { scan(library); });
    report(name, seconds * 1000, "ms");
    expectAtMost(name + " / plain loop", seconds / loop, limit, "×");
}

// The first line of this file is rchar, which counts the bytes handed over by read calls even when
// they come from the cache. A warm cache therefore does not hide what a scan reads.
qint64 bytesReadSoFar()
{
    QFile counters("/proc/self/io");
    if (!counters.open(QIODevice::ReadOnly))
        throw Error("The read counter is not available.");
    return counters.readLine().split(' ').last().trimmed().toLongLong();
}

} // namespace

void run()
{
    LibraryModel library;
    await(library.createProfile("Kinderzimmer"));
    await(library.scanFinished());
    const Path contents = library.rootURL().value();
    const Paths files = fill(contents, maximumFolderNumber);
    // This scan is also the first to see the files just written into the profile, so it has to
    // come before the tracks are collected below.
    expectAtMost("extra memory of a profile's scan", extraMegabytesOf([&] { scan(library); }), 100, "MB");

    // With a record for every track, the catalog is as large as it gets.
    MusicTracks tracks;
    for (const MusicFolder &folder : library.folders())
        tracks.insert(tracks.end(), folder.tracks.begin(), folder.tracks.end());
    await(library.setCover(test::coverImage(), "image/jpeg", std::move(tracks)));
    compare("profile", library, files, 2);

    // The same files again, now opened by their path. The limit of 1 means that the scan may take
    // no longer than the loop on one thread.
    library.openRoot(contents);
    compare("card", library, files, 1);

    const Paths covered = fill(test::scratch("covers"), 1, test::coverImage().leftJustified(500'000, '\0'));
    library.openRoot(test::scratch("covers"));
    await(library.scanFinished());
    // Taken after the scan that opening started has finished, so that only the second scan is
    // counted.
    const qint64 before = bytesReadSoFar();
    scan(library, 1);
    // Bytes per track, then divided by 1000 for KB. For 255 tracks the limit allows 4.08 MB in
    // all, while reading each cover whole would take more than 127 MB.
    expectAtMost("read of a track with a 500 KB cover",
                 double(bytesReadSoFar() - before) / double(covered.size()) / 1000, 16, "KB");
}

} // namespace brumelo::bench
