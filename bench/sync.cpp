// Layer: sync

#include "base/Text.h"
#include "library/CardLayout.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "support/Bench.h"
#include "sync/card/SyncComparison.h"
#include "sync/card/SyncTransfer.h"

#include <QProcess>

#include <fstream>

namespace brumelo::bench {

namespace {

using test::scratch;

const ProgressSink ignored = [](const QString &) {};

/// ID3v2.3 with a title.
const QByteArray tag = QByteArrayLiteral("ID3\3\0\0\0\0\0\17TIT2\0\0\0\5\0\0\0Lied");

/// Full folders in which no two tracks have the same size.
Path makeLibrary(const Path &root, int folderCount)
{
    const QByteArray track = tag + QByteArray(32'000, 'a');
    int extraBytes = 0;
    for (int number = 1; number <= folderCount; ++number) {
        for (std::size_t position = 0; position < maximumTrackCount; ++position)
            test::makeFile(root / numberedFolderName(number) / trackFileName(position),
                           track + QByteArray(++extraBytes, '\0'));
    }
    return root;
}

void runTool(const QString &program, const QStringList &arguments)
{
    if (QProcess::execute(program, arguments) != 0)
        throw std::runtime_error(program.toStdString() + " failed");
}

void makeEmpty(const Path &folder)
{
    removeQuietly(folder);
    createDirectories(folder);
    flushVolume(folder);
}

LibrarySyncPreview preview(const Path &profile, const Path &card)
{
    LibrarySyncPreview result;
    result.targetURL = card;
    auto [changes, leftovers, kept, leftOut] = compareTrees(profile, card, ignored);
    result.changes = std::move(changes);
    result.leftovers = std::move(leftovers);
    result.keptOnCard = std::move(kept);
    result.leftOut = std::move(leftOut);
    return result;
}

double bytesReadSoFar()
{
    std::string name;
    double bytes = 0;
    std::ifstream("/proc/self/io") >> name >> bytes;
    return bytes;
}

/// What a copy of the library's two levels must flush to last: on a card one flush of the whole file
/// system, on a disk with a journal each file and folder.
Changes copiedItems(const Path &card)
{
    Changes copied{card};
    for (const DirectoryEntry &folder : listDirectory(card)) {
        copied.folder(folder.path);
        for (const DirectoryEntry &track : listDirectory(folder.path))
            copied.file(track.path);
    }
    return copied;
}

void measureFirstSync(const Path &profile, const Path &card)
{
    const auto emptyCard = [&] { makeEmpty(card); };
    const auto copyAndFlushVolume = [&] {
        runTool("cp", {"-r", toText(profile / "."), toText(card)});
        flushVolume(card);
    };
    const auto copyAndFlushItems = [&] {
        runTool("cp", {"-r", toText(profile / "."), toText(card)});
        copiedItems(card).flush();
    };
    emptyCard();
    const auto planned = preview(profile, card);
    const double withSyncfs = bestSecondsOf(3, copyAndFlushVolume, emptyCard);
    const double reference = bestSecondsOf(3, copyAndFlushItems, emptyCard);
    const double seconds = bestSecondsOf(3, [&] { performSync(planned, profile, ignored); }, emptyCard);
    report("first sync", seconds, "s");
    // The sync flushes as the file system needs, so it is held to a copy flushed the same way; on a
    // disk with a journal that is slower than one syncfs, which waits for every other program's writes.
    expectAtMost("first sync / cp -r and flush", seconds / reference, 1.25, "×");
    report("first sync / cp -r and syncfs", seconds / withSyncfs, "×");
}

void measureUnchangedPreview(const Path &profile, const Path &card)
{
    const auto compare = [&] {
        if (!preview(profile, card).changes.empty())
            throw std::runtime_error("The synced card differs from its profile.");
    };
    const double reference = bestSecondsOf(
        5, [&] { runTool("rsync", {"-rtn", "--delete", toText(profile / ""), toText(card / "")}); });
    const double seconds = bestSecondsOf(5, compare);
    report("unchanged preview", seconds, "s");
    expectAtMost("unchanged preview / rsync -rtn", seconds / reference, 1.5, "×");

    const double before = bytesReadSoFar();
    compare();
    expectAtMost("read per track, for its tag",
                 (bytesReadSoFar() - before) / (maximumFolderNumber * maximumTrackCount), 5000, "bytes");
}

/// The profile has another version of every second track and lacks the rest, so many paths are blocked.
double recoverySeconds(const Path &card)
{
    const Path profile = scratch("recovered");
    const auto prepare = [&] {
        makeEmpty(profile);
        for (const DirectoryEntry &folder : listDirectory(card)) {
            for (std::size_t position = 0; position < maximumTrackCount; position += 2)
                test::makeFile(profile / folder.name / trackFileName(position));
        }
        flushVolume(profile);
    };
    return bestSecondsOf(2, [&] { performRecovery(preview(profile, card), profile, ignored); }, prepare);
}

void measureMemory()
{
    const Path profile = scratch("large/profile");
    const Path card = scratch("large/card");
    const Path track = test::makeFile(profile / "01/001.mp3", tag);
    std::filesystem::resize_file(track, 400'000'000);
    createDirectories(card);

    const double megabytes = extraMegabytesOf([&] {
        performSync(preview(profile, card), profile, ignored);
        std::filesystem::last_write_time(track,
                                         std::filesystem::last_write_time(track) - std::chrono::hours(1));
        preview(profile, card);
    });
    expectAtMost("extra memory to sync and compare a 400 MB track", megabytes, 16, "MB");
}

} // namespace

void run()
{
    measureMemory();

    const Path profile = makeLibrary(scratch("profile"), maximumFolderNumber);
    const Path card = scratch("card");
    measureFirstSync(profile, card);
    measureUnchangedPreview(profile, card);

    const double tenFolders = recoverySeconds(makeLibrary(scratch("small card"), 10));
    expectAtMost("preview and recovery, 99 / 10 folders", recoverySeconds(card) / tenFolders, 12, "×");
}

} // namespace brumelo::bench
