#include "audiofiles/MP3MetadataSanitizer.h"
#include "base/Text.h"
#include "library/LibraryModel.h"
#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "sync/card/CardSync.h"
#include "system/Guest.h"
#include "system/PowerCuts.h"

#include <QRegularExpression>

#include <fstream>
#include <iostream>
#include <set>
#include <span>
#include <thread>

namespace brumelo::test {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;

const QString partition = cardDisk + '1';

/// One file of the card: what the profile has under its name, and what the card had before the sync.
struct Entry
{
    QString path;
    std::optional<QByteArray> profile;
    std::optional<QByteArray> former;
};

QByteArray track(quint32 seed, qsizetype size, bool withCover = false)
{
    return taggedMP3({.title = formatted("Lied %1", seed)}, withCover ? coverImage() : QByteArray(),
                     noise(seed, size));
}

/// The same bytes at every boot, since the guest's memory does not outlive a cut. About 60 MB.
std::vector<Entry> cardEntries()
{
    std::vector<Entry> entries;
    for (int folder = 1; folder <= 3; ++folder) {
        for (int number = 1; number <= 8; ++number) {
            const quint32 seed = folder * 100 + number;
            entries.push_back({formatted("%1/%2.mp3", QString::number(folder).rightJustified(2, '0'),
                                         QString::number(number).rightJustified(3, '0')),
                               track(seed, 1'000'000 + seed * 7919 % 2'500'000, number % 3 == 0),
                               {}});
        }
    }
    // Tracks that the card already had in another version, and some that only the card has.
    for (int i : {0, 1, 2})
        entries[i].former = track(entries.size() + i, 1'500'000);
    entries.push_back({"03/liesmich.txt", noise(1, 700'000), {}});
    entries.push_back({"mp3/0001.mp3", track(2, 60'000), track(3, 40'000)});
    entries.push_back({"07/001.mp3", {}, track(4, 900'000)});
    entries.push_back({"07/002.mp3", {}, track(5, 800'000)});
    return entries;
}

/// Whole minutes, so that the next preview finds a finished copy by its size and time alone.
void setTime(const Path &file, int index)
{
    const std::chrono::sys_seconds time =
        std::chrono::sys_days(std::chrono::year(2026) / 5 / 1) + std::chrono::minutes(index);
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(time));
}

/// Also by the short name that FAT keeps beside the long one, when a cut took the long one.
bool isWorkingCopy(const QString &path)
{
    static const QRegularExpression shortName("^BR[0-9A-Z]*~[0-9]+\\.TMP$");
    const QString name = path.section('/', -1);
    return name.startsWith(".brumelo-sync-") || shortName.match(name).hasMatch();
}

qint64 bytesWrittenByThisProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    while (io >> key >> value) {
        if (key == "write_bytes:")
            return value;
    }
    throw std::runtime_error("The kernel does not count the bytes that a process writes.");
}

/// Where the power failed: after so many percent of the sync's bytes, or after so many writes of the
/// card once a replaced or added track has its name or a former version is gone; and how many bytes
/// the sync had written then.
struct Cut
{
    int point = 0;
    qint64 written = 0;
    qint64 total = 0;
};

/// A sync onto FAT32 that loses power part of the way, as a pulled plug does: what the guest's kernel
/// had not yet handed to its disk is lost. The kernel reboots in place, so each test runs once for each
/// cut and checks, after the reboot, what the one before left. A file shared with the host holds what
/// each test did before.
class PowerCut : public GuestTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        await(library.emplace().createProfile("Mia"));
        await(library->scanFinished());
        content = library->rootURL().value();
        for (int i = 0; i < int(entries.size()); ++i) {
            if (entries[i].profile)
                setTime(makeFile(content / toPath(entries[i].path), *entries[i].profile), i);
        }
    }

    /// Checks what the last cut left and finishes that card, then cuts at the next point.
    void cutAtEach(std::span<const int> points, const std::function<void(int)> &syncUntilCut)
    {
        const QStringList lines = log.lines();
        for (const QString &line : lines.filter(QRegularExpression("^checked")))
            std::cout << line.toStdString() << std::endl;
        if (lines.contains("passed"))
            return;
        const std::vector<Cut> done = cuts(lines);
        if (!done.empty()) {
            ASSERT_NO_FATAL_FAILURE(checkWhatTheCutLeft(done.back()));
            ASSERT_NO_FATAL_FAILURE(finishTheCard());
            ASSERT_FALSE(HasFailure());
        }
        if (done.size() == points.size())
            return record("passed");
        // A reboot would lose the failure.
        ASSERT_EQ(testing::UnitTest::GetInstance()->failed_test_count(), 0);
        syncUntilCut(points[done.size()]);
        awaitThePowerCut();
        FAIL() << "The sync ended before the power failed.";
    }

    /// Runs until the power fails, which ends this boot of the guest.
    void syncUntilBytes(int percent)
    {
        const LibrarySyncPreview changes = prepareCut(true);
        qint64 total = 0;
        for (const Entry &entry : entries)
            total += entry.profile ? entry.profile->size() : 0;
        const qint64 start = bytesWrittenByThisProcess();
        std::jthread cutter([=](const std::stop_token &stop) {
            while (!stop.stop_requested()) {
                if (const qint64 written = bytesWrittenByThisProcess() - start;
                    written >= total * percent / 100) {
                    cutThePower(formatted("cut %1 %2 %3", percent, written, total));
                    return;
                }
                std::this_thread::sleep_for(1ms);
            }
        });
        await(applySync(*library, changes));
    }

    /// The moment from which `syncUntilWrites` counts the card's writes.
    enum class Moment {
        /// A replaced track has its new name.
        renamed,
        /// Then a former version, which kept its clusters until then, is removed.
        formerRemoved,
        /// A track that the card lacked has its name.
        added,
    };
    Moment moment = Moment::renamed;

    /// UDisks2 mounts FAT with `flush`, which writes a closed file's entry soon: without it, only what
    /// is flushed is on the card.
    bool withFlushOption = true;

    /// The kernel's own writeback comes late, as on a busy computer: its workers run at the lowest
    /// priority, beside a process that keeps the guest's processor busy until the cut.
    bool withLateWriteback = false;

    /// The kernel writes the card back in the background from the first megabyte left dirty on, as it does
    /// where little memory is free: its writeback of the card then runs while copies wait unflushed.
    bool withEarlyWriteback = false;

    /// Cuts while the flush runs that puts a replaced or added track's new name on the card, or the one
    /// that frees a former version's clusters.
    void syncUntilWrites(int writes)
    {
        const LibrarySyncPreview changes = prepareCut(false);
        record(formatted("cut %1 0 0", writes));
        // The tracks whose name is watched, with the size that they have on the card.
        std::vector<std::pair<Path, qint64>> watched;
        QSet<qint64> formerSizes;
        for (const Entry &entry : entries) {
            const bool isWatched = moment == Moment::added ? !entry.former : entry.former.has_value();
            if (entry.profile && entry.path.endsWith(".mp3") && isWatched) {
                watched.emplace_back(
                    card.url / toPath(entry.path),
                    MP3MetadataSanitizer::layout(content / toPath(entry.path)).strippedSize());
                if (entry.former)
                    formerSizes.insert(entry.former->size());
            }
        }
        std::set<Path> folders;
        for (const auto &track : watched)
            folders.insert(track.first.parent_path());
        const auto formerVersions = [folders, formerSizes] {
            qsizetype found = 0;
            for (const Path &folder : folders) {
                for (const DirectoryEntry &entry : listDirectory(folder)) {
                    const auto info = isWorkingCopy(entry.name) ? fileInfo(entry.path) : std::nullopt;
                    found += info && formerSizes.contains(info->size);
                }
            }
            return found;
        };
        const auto renamed = [watched] {
            return std::ranges::count_if(watched, [](const auto &track) {
                const auto info = fileInfo(track.first);
                return info && info->size == track.second;
            });
        };
        // Each replaced track sets its former version aside before it takes its name, and only the sync
        // removes one: fewer former versions than renamed tracks means that one is gone, also to a look
        // that comes late. Counted in this order, a track renamed meanwhile adds only a former version.
        const auto isReached = [=, from = moment] {
            const qsizetype tracks = renamed();
            return from == Moment::formerRemoved ? tracks > formerVersions() : tracks > 0;
        };
        std::jthread cutter([=, disk = slowCard](const std::stop_token &stop) {
            while (!stop.stop_requested() && !isReached())
                std::this_thread::sleep_for(1ms);
            const qint64 start = writesCompleted(disk);
            while (!stop.stop_requested() && writesCompleted(disk) < start + writes)
                std::this_thread::sleep_for(100us);
            if (!stop.stop_requested())
                cutThePower(QString::number(writes));
        });
        if (withEarlyWriteback)
            asRoot("echo 1048576 >/proc/sys/vm/dirty_background_bytes");
        if (withLateWriteback)
            asRoot("echo 19 >/sys/devices/virtual/workqueue/writeback/nice; "
                   "setsid bash -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &");
        await(applySync(*library, changes));
    }

    /// A track that the card had, rewritten in place as a tag or cover is written, and a cut a moment
    /// later: before the kernel's own writeback, after the rewrite has reported success.
    void rewriteUntilCut()
    {
        changeUntilCut("01/001.mp3",
                       [](const Path &track, const QByteArray &bytes) { writeFileAtomically(track, bytes); });
    }

    /// The same for a track that comes from another drive, whose copy goes once the track has arrived.
    /// The guest's temporary folder does not outlive the cut either.
    void moveOntoTheCardUntilCut()
    {
        changeUntilCut("01/009.mp3", [](const Path &track, const QByteArray &bytes) {
            moveItem(makeFile("/tmp/brought.mp3", bytes), track);
        });
    }

    /// `change` puts the bytes under the track's name on the card, and reports success.
    void changeUntilCut(const QString &track,
                        const std::function<void(const Path &, const QByteArray &)> &change)
    {
        static const QByteArray rewritten = noise(8, 3'100'000);
        const QStringList lines = log.lines();
        if (lines.contains("passed"))
            return;
        if (lines.contains("cut")) {
            expectAHardCut();
            asRoot(formatted("fsck.fat -a %1 >/dev/null || [ $? = 1 ]", partition));
            card = mountAsUser(partition);
            const auto info = fileInfo(card.url / toPath(track));
            EXPECT_TRUE(info && readFile(card.url / toPath(track)) == rewritten)
                << (info ? std::to_string(info->size) + " bytes" : std::string("nothing"))
                << " under the track's name";
            for (const Entry &entry : entries) {
                if (entry.former && entry.path != track)
                    EXPECT_TRUE(readFile(card.url / toPath(entry.path)) == *entry.former)
                        << entry.path.toStdString();
            }
            for (const QString &path : treeOf(card.url))
                EXPECT_FALSE(isWorkingCopy(path) || path.section('/', -1).startsWith(".brumelo-"))
                    << path.toStdString();
            asRoot(formatted("umount %1", partition));
            return record("passed");
        }
        ASSERT_EQ(testing::UnitTest::GetInstance()->failed_test_count(), 0);
        prepareCut(false);
        change(card.url / toPath(track), rewritten);
        record("cut");
        std::this_thread::sleep_for(1s);
        cutThePower("rewrite");
        awaitThePowerCut();
        FAIL() << "The power did not fail.";
    }

private:
    void freshCard()
    {
        const QString slowCard = makeSlowCard();
        card = withFlushOption ? mountAsUser(slowCard) : mountWithoutFlush(slowCard);
        for (int i = 0; i < int(entries.size()); ++i) {
            if (entries[i].former)
                setTime(makeFile(card.url / toPath(entries[i].path), *entries[i].former), i);
        }
        flushVolume(card.url);
    }

    /// The cut that `cutThePower` sets off. `logsTheCut` writes its line into the log first.
    LibrarySyncPreview prepareCut(bool logsTheCut)
    {
        freshCard();
        armPowerCut(logsTheCut ? &log : nullptr);
        return preview();
    }

    LibrarySyncPreview preview()
    {
        return await(previewSync(*library, library->activeProfileID().value(), card));
    }

    bool holdsProfileVersion(const Entry &entry) const
    {
        const Path copy = card.url / toPath(entry.path);
        if (entry.path.endsWith(".mp3"))
            return MP3MetadataSanitizer::verifyStrippedCopy(content / toPath(entry.path), copy);
        return readFile(copy) == *entry.profile;
    }

    void checkWhatTheCutLeft(const Cut &cut)
    {
        expectAHardCut();
        const QString repairs = asRoot(formatted("fsck.fat -a %1 || [ $? = 1 ]", partition));
        card = mountAsUser(partition);

        int whole = 0, former = 0, missing = 0, working = 0, recovered = 0;
        QStringList paths;
        for (const Entry &entry : entries) {
            paths << entry.path;
            if (!fileInfo(card.url / toPath(entry.path)))
                ++missing;
            else if (entry.profile && holdsProfileVersion(entry))
                ++whole;
            else if (entry.former && readFile(card.url / toPath(entry.path)) == *entry.former)
                ++former;
            else
                ADD_FAILURE() << entry.path.toStdString()
                              << " holds neither the profile's version nor its former one, but "
                              << fileInfo(card.url / toPath(entry.path))->size << " other bytes.";
        }
        for (const QString &path : treeOf(card.url)) {
            if (isWorkingCopy(path))
                ++working;
            else if (isRecoveredChain(path))
                ++recovered;
            else if (!path.endsWith('/') && !paths.contains(path))
                ADD_FAILURE() << path.toStdString() << " is on the card after the cut.";
        }
        const QString where =
            cut.total > 0
                ? formatted("%1 % of the bytes (%2 of %3)", cut.point, cut.written, cut.total)
                : formatted(moment == Moment::renamed ? "write %1 after a replaced track took its new name"
                            : moment == Moment::added ? "write %1 after an added track took its name"
                                                      : "write %1 after a former version began to go",
                            cut.point);
        record(formatted("checked the cut at %1: %2 copies whole, %3 former versions, %4 absent, %5 working "
                         "copies, %6 chains recovered; fsck.fat: %7",
                         where, whole, former, missing, working, recovered,
                         repairs.section('\n', 1).replace('\n', " / ").simplified()));
    }

    void finishTheCard()
    {
        await(applySync(*library, preview()));
        for (const Entry &entry : entries) {
            if (entry.profile)
                EXPECT_TRUE(holdsProfileVersion(entry)) << entry.path.toStdString();
        }
        EXPECT_EQ(treeOf(card.url), treeOf(content));
        EXPECT_THAT(preview().changes, IsEmpty());
        asRoot(formatted("umount %1 && fsck.fat -n %1", partition));
    }

    void record(const QString &line) const { log.record(line); }

    static std::vector<Cut> cuts(const QStringList &lines)
    {
        std::vector<Cut> found;
        for (const QString &line : lines) {
            if (const QStringList words = line.split(' '); words.size() == 4 && words[0] == "cut")
                found.push_back({words[1].toInt(), words[2].toLongLong(), words[3].toLongLong()});
        }
        return found;
    }

    const QString slowCard = "/dev/mapper/card";
    const std::vector<Entry> entries = cardEntries();
    CutLog log;
    std::optional<LibraryModel> library;
    BrumeloMountedVolume card;
    Path content;
};

TEST_F(PowerCut, LeavesEveryTrackWholeOrAsItWasAndTheNextSyncFinishesTheCard)
{
    constexpr int percentOfTheBytes[] = {10, 50, 90};
    cutAtEach(percentOfTheBytes, [this](int percent) { syncUntilBytes(percent); });
}

/// Where nothing but the sync's own flushes writes the card, the kernel's writeback decides the order.
TEST_F(PowerCut, LeavesEveryTrackWholeOrAsItWasAlsoOnACardMountedWithoutFlush)
{
    withFlushOption = false;
    constexpr int percentOfTheBytes[] = {10, 50, 90};
    cutAtEach(percentOfTheBytes, [this](int percent) { syncUntilBytes(percent); });
}

TEST_F(PowerCut, KeepsAReplacedTrackWhileItsSuccessorTakesItsName)
{
    constexpr int writesOfTheCard[] = {0, 1, 2, 3, 5, 8};
    cutAtEach(writesOfTheCard, [this](int writes) { syncUntilWrites(writes); });
}

TEST_F(PowerCut, RemovesAFormerVersionOnlyOnceItsSuccessorHasItsName)
{
    moment = Moment::formerRemoved;
    constexpr int writesOfTheCard[] = {0, 1, 3};
    cutAtEach(writesOfTheCard, [this](int writes) { syncUntilWrites(writes); });
}

/// FAT writes a renamed entry without its clusters and size, which follow with the file's writeback: the
/// next copy's close, on a card mounted with `flush`, could put an empty track under the name.
TEST_F(PowerCut, KeepsAnAddedTrackWholeOrAbsentOnceItHasItsName)
{
    moment = Moment::added;
    withLateWriteback = true;
    constexpr int writesOfTheCard[] = {1, 2, 4, 8, 16, 32};
    cutAtEach(writesOfTheCard, [this](int writes) { syncUntilWrites(writes); });
}

/// Copies that wait unflushed keep the kernel writing the card back, also while a batch takes its names:
/// it may write the folders between a rename and the renamed file's entry.
TEST_F(PowerCut, KeepsAnAddedTrackWholeOrAbsentWhileTheKernelWritesTheCardBack)
{
    moment = Moment::added;
    withFlushOption = false;
    withEarlyWriteback = true;
    constexpr int writesOfTheCard[] = {1, 2, 4, 8, 16, 32};
    cutAtEach(writesOfTheCard, [this](int writes) { syncUntilWrites(writes); });
}

TEST_F(PowerCut, KeepsARewrittenTrackOnItsNewDataWhenThePowerFailsSoonAfter)
{
    rewriteUntilCut();
}

TEST_F(PowerCut, KeepsARewrittenTrackOnItsNewDataAlsoOnACardMountedWithoutFlush)
{
    withFlushOption = false;
    rewriteUntilCut();
}

TEST_F(PowerCut, KeepsATrackMovedOntoTheCardFromAnotherDriveWhenThePowerFailsSoonAfter)
{
    moveOntoTheCardUntilCut();
}

} // namespace
} // namespace brumelo::test
