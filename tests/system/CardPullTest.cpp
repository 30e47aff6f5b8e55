#include "base/Text.h"
#include "library/CardLayout.h"
#include "library/LibraryModel.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/library/TestLibrary.h"
#include "support/platform/FailingFileSystem.h"
#include "sync/storage/Moves.h"
#include "system/Guest.h"
#include "system/KilledReorders.h"
#include "system/PowerCuts.h"

#include <QRegularExpression>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <span>
#include <thread>

#include <unistd.h>

// A family pulls the card, or the power fails, while a command runs on a card that is opened directly or
// on a profile kept on a disk of its own, or a moment after it has reported success. What it reported
// must be on the disk, and what it had not yet reported either done or not begun: after fsck and a new
// start, every track is whole in its former or its new place, and what came back short is named.
namespace brumelo::test {
namespace {

const QString partition = cardDisk + '1';

enum class Mount {
    /// As UDisks2 mounts it, with the option `flush`, which has the kernel write sooner than it would.
    udisks,
    /// The same options without `flush`, as a mount of fstab may have them.
    withoutFlush,
    /// As UDisks2 mounts it, on a device as slow as an SD card.
    slow,
    /// A local profile whose store lies on a disk with ext4, whose journal orders its entries, committed
    /// every minute as on a laptop that saves power: what the command does not flush itself is then not
    /// on the disk after 5 s.
    ext4,
    /// A card or stick formatted with ext4 and opened directly, committed as the disk of `ext4`.
    ext4Card,
};

bool isExt4(Mount mount)
{
    return mount == Mount::ext4 || mount == Mount::ext4Card;
}

const Path ext4MountPoint = "/run/profile";
constexpr auto ext4Options = "commit=60";

/// One cut: during the command (see `Command::isUnderWay`), or so many seconds after it reported success.
struct Pull
{
    Mount mount;
    std::optional<int> secondsAfter;

    QString description() const
    {
        const QString card = mount == Mount::udisks         ? "a card as UDisks2 mounts it"
                             : mount == Mount::withoutFlush ? "a card mounted without flush"
                             : mount == Mount::ext4         ? "a profile on an ext4 disk"
                             : mount == Mount::ext4Card     ? "a card with ext4"
                                                            : "a slow card";
        return secondsAfter ? formatted("%1 s after the success on %2", *secondsAfter, card)
                            : formatted("during the command on %1", card);
    }
};

QByteArray track(quint32 seed)
{
    return taggedMP3({.title = formatted("Lied %1", seed)}, {}, noise(seed, 60'000 + seed * 7919 % 90'000));
}

/// The tracks of folder 01, in the order in which the library lists them.
QList<QByteArray> folderTracks(const LibraryModel &library)
{
    QList<QByteArray> tracks;
    const MusicFolder *folder = library.folder(1);
    if (folder) {
        for (const MusicTrack &track : folder->tracks)
            tracks << readFile(track.url);
    }
    return tracks;
}

/// A command on folder 01: what the folder holds before and after it, and how to run it.
struct Command
{
    QList<QByteArray> former;
    QList<QByteArray> changed;
    /// Runs the command as the window does, on the library with the card open.
    std::function<Task<>(LibraryModel &)> run;
    /// Made in the guest's memory before the command.
    std::function<void()> prepare = [] {};
    /// When the cut during the command comes: at the card's first write after it began, or once this
    /// holds of the library's root.
    std::function<bool(const Path &root)> isUnderWay;
    /// A cut during the command may also leave the former tracks followed by the first of the new ones.
    bool addsOneByOne = false;
    /// The card keeps only the beginning of one track that waits in a working folder.
    bool leavesACopyShort = false;
    /// It stops where the cut during it is to come, as a process killed there: the cut follows it, and
    /// nothing looks for the moment beside it, in a thread that its fork would have to copy.
    bool stopsAtTheCut = false;
    /// Its moves take too short a moment for a look from beside: the cut comes from within, at its first
    /// rename, removal or flush once `isUnderWay` holds, and that call waits for it.
    bool isCutFromWithin = false;
    /// What the command has put into the card's trash, once it has reported success.
    QList<QByteArray> trashed;
};

/// The tracks that wait in the staging folders of a reorder in `folder`.
Paths stagedCopies(const Path &folder)
{
    Paths copies;
    for (const DirectoryEntry &staging : listDirectory(folder)) {
        if (staging.name.startsWith(".brumelo-renumber-")) {
            for (const DirectoryEntry &entry : listDirectory(staging.path)) {
                if (entry.name.endsWith(".mp3"))
                    copies.push_back(entry.path);
            }
        }
    }
    std::ranges::sort(copies);
    return copies;
}

Command reorder()
{
    Command command;
    for (quint32 seed = 1; seed <= 60; ++seed)
        command.former << track(seed);
    // "Nach unten" of the first half: so many tracks pass through the staging folder that a look finds
    // them there.
    command.changed = command.former;
    command.changed.move(30, 0);
    command.run = [](LibraryModel &library) -> Task<> {
        const auto &tracks = library.folder(1)->tracks;
        TrackIDs firstHalf;
        for (int index = 0; index < 30; ++index)
            firstHalf.insert(tracks[index].url);
        library.setSelectedTrackIDs(firstHalf);
        co_await library.moveSelectedTracks(1);
    };
    // While the moved tracks wait in the staging folder, between leaving their places and taking the new.
    command.isUnderWay = [](const Path &root) { return !stagedCopies(root / "01").empty(); };
    command.isCutFromWithin = true;
    return command;
}

/// The tracks of these seeds, put into the opposite order.
Command reversalOf(quint32 firstSeed, quint32 lastSeed)
{
    Command command;
    for (quint32 seed = firstSeed; seed <= lastSeed; ++seed)
        command.former << track(seed);
    command.changed = command.former;
    std::ranges::reverse(command.changed);
    return command;
}

Command deletion()
{
    Command command;
    for (quint32 seed = 101; seed <= 120; ++seed)
        command.former << track(seed);
    command.changed = command.former;
    command.changed.removeAt(6);
    command.run = [](LibraryModel &library) -> Task<> {
        co_await library.deleteTracks({library.folder(1)->tracks[6].url});
    };
    return command;
}

const Path importSources = "/tmp/import";

Command import()
{
    Command command;
    for (quint32 seed = 201; seed <= 205; ++seed)
        command.former << track(seed);
    command.changed = command.former;
    for (quint32 seed = 301; seed <= 310; ++seed)
        command.changed << track(seed);
    command.prepare = [changed = command.changed] {
        for (int index = 5; index < changed.size(); ++index)
            makeFile(importSources / formatted("Lied %1.mp3", index), changed[index]);
    };
    command.addsOneByOne = true;
    // While the copies are still being placed: the second has taken its name in the staging folder.
    command.isUnderWay = [](const Path &root) {
        const auto entries = listDirectory(root / "01");
        return std::ranges::any_of(entries, [](const DirectoryEntry &entry) {
            return entry.name.startsWith(".brumelo-import-") && itemExists(entry.path / trackFileName(1));
        });
    };
    command.run = [](LibraryModel &library) -> Task<> {
        Paths sources;
        for (int index = 5; index < 15; ++index)
            sources.push_back(importSources / formatted("Lied %1.mp3", index));
        co_await library.importFiles(sources, LibraryImportDestination::folder(1));
    };
    return command;
}

/// An import that fails once two of its tracks have arrived: a folder holds the third one's name.
Command failedImport()
{
    Command command = import();
    command.changed = command.former + command.changed.mid(5, 2);
    command.run = [](LibraryModel &library) -> Task<> {
        const Path folder = library.folder(1)->url;
        createDirectory(folder / trackFileName(7));
        flushVolume(folder);
        Paths sources;
        for (int index = 5; index < 15; ++index)
            sources.push_back(importSources / formatted("Lied %1.mp3", index));
        bool hasFailed = false;
        try {
            co_await library.importFiles(sources, LibraryImportDestination::folder(1));
        } catch (const std::exception &) {
            hasFailed = true;
        }
        EXPECT_TRUE(hasFailed) << "The import did not fail.";
    };
    return command;
}

/// A reorder killed, as by a crash, while its tracks leave the staging folder for their new names. The
/// kernel writes what it left, and then the power fails on a card that keeps only the first third of a
/// track that still waits, as a card's own memory can lose what it was writing at a cut.
Command reversalWithATrackCutShort()
{
    Command command = reversalOf(501, 600);
    command.leavesACopyShort = true;
    command.stopsAtTheCut = true;
    // A third of the longest track is shorter than the shortest.
    command.isUnderWay =
        [shortest = std::ranges::min(command.former, {}, &QByteArray::size).size()](const Path &root) {
            return std::ranges::any_of(stagedCopies(root / "01"), [&](const Path &copy) {
                const auto info = fileInfo(copy);
                return info && info->size < shortest;
            });
        };
    command.run = [](LibraryModel &library) -> Task<> {
        const Path folder = library.folder(1)->url;
        // At the first look once they have begun to leave: a look that comes late still finds some waiting.
        reverse(folder, [](Progress at) { return at.isTowardTargets; });
        flushVolume(folder);
        const Paths waiting = stagedCopies(folder);
        EXPECT_FALSE(waiting.empty()) << "No track waited in the staging folder.";
        if (!waiting.empty())
            std::filesystem::resize_file(waiting.front(), fileInfo(waiting.front())->size / 3);
        flushVolume(folder);
        co_return;
    };
    return command;
}

Command folderDeletion()
{
    Command command;
    for (quint32 seed = 401; seed <= 410; ++seed)
        command.former << track(seed);
    command.trashed = command.former;
    command.run = [](LibraryModel &library) -> Task<> { co_await library.deleteFolder(1); };
    return command;
}

class CardPull : public GuestTest
{
protected:
    /// Checks what the last cut left, then makes the next one, which ends this boot.
    void pullAtEach(std::span<const Pull> pulls, const Command &command)
    {
        const QStringList lines = log.lines();
        for (const QString &line : lines.filter(QRegularExpression("^(checked|failed) ")))
            std::cout << line.toStdString() << std::endl;
        if (lines.contains("passed"))
            return;
        const auto done = std::size_t(lines.filter(QRegularExpression("^cut ")).size());
        if (done > 0) {
            ASSERT_NO_FATAL_FAILURE(checkWhatTheCutLeft(done - 1, pulls[done - 1], command));
            ASSERT_FALSE(HasFailure());
        }
        if (done == pulls.size())
            return log.record("passed");
        // A reboot would lose the failure.
        ASSERT_EQ(testing::UnitTest::GetInstance()->failed_test_count(), 0);
        ASSERT_NO_FATAL_FAILURE(runUntilCut(done, pulls[done], command));
        awaitThePowerCut();
        FAIL() << "The power did not fail.";
    }

private:
    void runUntilCut(std::size_t index, const Pull &pull, const Command &command)
    {
        const Path place = freshCard(pull.mount);
        LibraryModel library;
        const Path root = openLibrary(library, pull.mount, place);
        if (pull.mount == Mount::ext4) {
            // Every folder of the profile, its journals and staging folders among them, is on that disk.
            ASSERT_TRUE(root.native().starts_with(place.native() + '/')) << toText(root).toStdString();
            ASSERT_EQ(flushMethodOf(root), FlushMethod::items);
            // As the family's settings keep it, on a disk that outlives the cut.
            log.record(storeLine + toText(profileStorageBaseURL().value()));
        }
        for (int number = 0; number < command.former.size(); ++number)
            makeFile(root / "01" / trackFileName(number), command.former[number]);
        flushVolume(root);
        command.prepare();
        rescan(library);
        ASSERT_EQ(folderTracks(library), command.former);
        library.showFolder(1);
        armPowerCut();
        log.record(formatted("cut %1: %2", index, pull.description()));

        const QString disk = pull.mount == Mount::slow ? slowCard : cardDisk;
        const auto isTime = [disk, root, start = writesCompleted(disk), isUnderWay = command.isUnderWay] {
            try {
                return isUnderWay ? isUnderWay(root) : writesCompleted(disk) > start;
            } catch (const FileError &) {
                // A working folder went while it was listed.
                return false;
            }
        };
        std::atomic_bool isCutAsked = false;
        std::optional<FailingFileSystem> cuttingWithin;
        if (!pull.secondsAfter && command.isCutFromWithin) {
            cuttingWithin.emplace([&isCutAsked, isTime](const Path &) {
                if (isTime() && !isCutAsked.exchange(true)) {
                    cutThePower("during");
                    for (;;)
                        ::pause();
                }
                return 0;
            });
        }
        std::jthread cutter;
        if (!pull.secondsAfter && !command.stopsAtTheCut && !command.isCutFromWithin) {
            cutter = std::jthread([this, index, isTime](const std::stop_token &stop) {
                while (!stop.stop_requested() && !isTime())
                    std::this_thread::yield();
                // A command may itself leave what the cut waits for, a moment before it returns.
                if (stop.stop_requested() && !isTime())
                    log.record(formatted("%1 %2", lateLine, index));
                cutThePower("during");
            });
        }
        await(command.run(library));
        if (pull.secondsAfter) {
            std::this_thread::sleep_for(std::chrono::seconds(*pull.secondsAfter));
            cutThePower("after");
        } else if (command.stopsAtTheCut || command.isCutFromWithin) {
            if (!isTime())
                log.record(formatted("%1 %2", lateLine, index));
            cutThePower("during");
        }
    }

    /// Gives the place of the library: the card's root, or the folder that holds the profile store.
    Path freshCard(Mount mount)
    {
        if (mount == Mount::slow)
            return mountAsUser(makeSlowCard()).url;
        asRoot(formatted(
            "printf 'label: dos\\n,,c\\n' | sfdisk -q --lock -w always -W always %1; udevadm settle",
            cardDisk));
        if (isExt4(mount)) {
            makeFileSystem(partition, "mkfs.ext4 -q -F");
            mountAsRoot(partition, ext4MountPoint, ext4Options);
            // A folder that only root may read would stop every look at the tree.
            asRoot(formatted("rmdir %1/lost+found; chown %2 %1", toText(ext4MountPoint), ::getuid()));
            // The check of the cut before opened the store on the disk that is made anew here.
            setProfileStorageBaseURL(std::nullopt);
            return ext4MountPoint;
        }
        makeFileSystem(partition, "mkfs.fat -F 32 -n BRUMELO");
        return (mount == Mount::udisks ? mountAsUser(partition) : mountWithoutFlush(partition)).url;
    }

    /// The card opened directly, or the profile in the store on the ext4 disk: made at the first start
    /// and moved there as the settings move it once the family chose that disk for their profiles. The
    /// guest's memory keeps no setting across a cut, so the next start is given the place again. Gives
    /// the library's root.
    static Path openLibrary(LibraryModel &library, Mount mount, const Path &place)
    {
        if (mount != Mount::ext4) {
            library.openRoot(place);
        } else if (library.profiles().empty()) {
            finish(library, library.createProfile("Kinderzimmer"));
            await(migrateAllProfiles(library, ChosenFolder::at(place), {}));
        } else {
            library.selectProfile(library.profiles().front().id);
        }
        waitUntilIdle(library);
        return library.rootURL().value();
    }

    /// What the cut left on the disk before the next start looks at it.
    struct Survey
    {
        QStringList chains;
        /// Tracks in working folders, and those of them that the card kept only the beginning of.
        int waiting = 0;
        QList<QByteArray> cutShort;
        QList<QByteArray> inTrash;
    };

    static Survey survey(const Path &disk, const Command &command)
    {
        const QList<QByteArray> known = command.former + command.changed;
        Survey survey;
        for (const QString &path : treeOf(disk)) {
            const Path file = disk / toPath(path);
            if (path.startsWith(".Trash") && path.endsWith(".mp3"))
                survey.inTrash << readFile(file);
            if (isRecoveredChain(path)) {
                const QByteArray start = readFile(file).left(4096);
                survey.chains << path;
                EXPECT_FALSE(
                    std::ranges::any_of(known, [&](const QByteArray &t) { return t.contains(start); }))
                    << path.toStdString() << " holds a track's audio.";
            } else if (path.contains("/.brumelo-") && path.endsWith(".mp3")) {
                ++survey.waiting;
                const QByteArray copy = readFile(file);
                const auto cut = std::ranges::find_if(known, [&](const QByteArray &track) {
                    return copy.size() < track.size() && track.startsWith(copy);
                });
                if (command.leavesACopyShort && !copy.isEmpty() && cut != known.end())
                    survey.cutShort << *cut;
                else
                    // What the command had placed in a working folder was flushed there.
                    EXPECT_TRUE(known.contains(copy)) << path.toStdString() << " waits with " << copy.size()
                                                      << " bytes that are no track's.";
            }
        }
        if (command.leavesACopyShort)
            EXPECT_EQ(survey.cutShort.size(), 1) << "The card kept no track cut short in a working folder.";
        return survey;
    }

    /// After the repairs that the next boot makes; gives them.
    Path mountAfterTheCut(Mount mount, QString &repairs)
    {
        if (!isExt4(mount)) {
            repairs = asRoot(formatted("fsck.fat -a %1 || [ $? = 1 ]", partition));
            return mountAsUser(partition).url;
        }
        repairs = asRoot(formatted("e2fsck -p %1 || [ $? = 1 ]", partition));
        const Path disk = mountAsRoot(partition, ext4MountPoint, ext4Options).url;
        asRoot(formatted("[ ! -d %1/lost+found ] || chmod -R a+rwX %1/lost+found", toText(disk)));
        if (mount == Mount::ext4) {
            const QStringList stores = log.lines().filter(QRegularExpression('^' + storeLine));
            setProfileStorageBaseURL(toPath(stores.value(stores.size() - 1).mid(storeLine.size())));
        }
        return disk;
    }

    void checkWhatTheCutLeft(std::size_t cutIndex, const Pull &pull, const Command &command)
    {
        expectAHardCut();
        QString repairs;
        const Path disk = mountAfterTheCut(pull.mount, repairs);
        const Survey left = survey(disk, command);

        // A new start, as the family's next one.
        LibraryModel library;
        std::optional<QString> recovered;
        QObject::connect(&library, &LibraryModel::leftoversRecovered,
                         [&](const QString &text) { recovered = text; });
        const Path root = openLibrary(library, pull.mount, disk);
        EXPECT_EQ(library.scanError(), std::nullopt);

        const QList<QByteArray> tracks = folderTracks(library);
        for (int number = 0; number < tracks.size(); ++number) {
            EXPECT_TRUE(command.former.contains(tracks[number]) || command.changed.contains(tracks[number]))
                << trackFileName(number).toStdString() << " holds " << tracks[number].size()
                << " bytes that are no track's.";
        }
        if (pull.secondsAfter) {
            EXPECT_TRUE(tracks == command.changed) << "The card lost what was reported as done.";
            // Where the next start has to bring them back, what was reported had not reached the card.
            EXPECT_EQ(left.waiting, 0) << "Tracks reported as placed still waited in a working folder.";
            for (const QByteArray &trashed : command.trashed)
                EXPECT_TRUE(left.inTrash.contains(trashed))
                    << "The trash lost a track of " << trashed.size() << " bytes.";
        } else {
            // A cut that comes only once the command has ended shows nothing of what it was meant for.
            EXPECT_FALSE(log.lines().contains(formatted("%1 %2", lateLine, cutIndex)))
                << "The command ended before the moment of the cut came.";
            const bool isPartlyAdded = command.addsOneByOne && tracks.size() >= command.former.size()
                                       && tracks.size() <= command.changed.size()
                                       && tracks == command.changed.first(tracks.size());
            // A track cut short stays beside the others, under a name that says so.
            QList<QByteArray> changed = command.changed;
            for (const QByteArray &track : left.cutShort)
                changed.removeOne(track);
            EXPECT_TRUE(tracks == command.former || tracks == changed || isPartlyAdded)
                << "The folder holds neither its former tracks nor its new ones.";
        }
        // The status line says what came back, and only that.
        const auto returned = left.waiting - left.cutShort.size();
        if (left.waiting > 0)
            EXPECT_TRUE(recovered
                        && (returned == 0 || recovered->startsWith(QString::number(returned) + " Track"))
                        && recovered->contains("beschädigt") == !left.cutShort.isEmpty())
                << returned << " whole tracks and " << left.cutShort.size()
                << " cut short waited, and the status line says "
                << recovered.value_or("nothing").toStdString();
        else
            EXPECT_EQ(recovered, std::nullopt);

        const QString order = tracks == command.changed  ? "new"
                              : tracks == command.former ? "former"
                                                         : "another";
        log.record(formatted("%1 the cut %2: %3 tracks in %8 in the %9 order, %4 waiting in working folders, "
                             "%5 cut short, %6 chains; fsck: %7",
                             HasFailure() ? "failed" : "checked", pull.description(), tracks.size(),
                             left.waiting, left.cutShort.size(), left.chains.size(),
                             repairs.section('\n', 1).replace('\n', " / ").simplified(), toText(root),
                             order));
        asRoot(formatted("umount %1", partition));
    }

    const QString slowCard = "/dev/mapper/card";
    /// Begins the line of the log with the store setting that the move to the ext4 disk wrote.
    const QString storeLine = "profile store: ";
    /// Begins the line of the log that says that the cut with that index came after the command.
    const QString lateLine = "late:";
    CutLog log;
};

TEST_F(CardPull, MovingTracksDownKeepsEveryTrack)
{
    constexpr Pull pulls[] = {{Mount::udisks, {}},       {Mount::udisks, 1}, {Mount::withoutFlush, 5},
                              {Mount::withoutFlush, 20}, {Mount::slow, {}},  {Mount::slow, 1},
                              {Mount::ext4Card, 5}};
    pullAtEach(pulls, reorder());
}

TEST_F(CardPull, DeletingATrackKeepsTheOthers)
{
    constexpr Pull pulls[] = {{Mount::udisks, {}},
                              {Mount::udisks, 5},
                              {Mount::withoutFlush, 1},
                              {Mount::slow, {}},
                              {Mount::slow, 5}};
    pullAtEach(pulls, deletion());
}

TEST_F(CardPull, AnImportKeepsTheFolderAndBringsEveryNewTrack)
{
    constexpr Pull pulls[] = {{Mount::udisks, {}},      {Mount::udisks, 20}, {Mount::withoutFlush, 1},
                              {Mount::withoutFlush, 5}, {Mount::slow, {}},   {Mount::slow, 1}};
    pullAtEach(pulls, import());
}

// A profile stored on a disk with a journal: there the commands flush only the files and folders that
// they changed, never the whole disk.
TEST_F(CardPull, InAProfileOnExt4MovingTracksDownKeepsEveryTrack)
{
    constexpr Pull pulls[] = {{Mount::ext4, 1}, {Mount::ext4, 5}};
    pullAtEach(pulls, reorder());
}

TEST_F(CardPull, InAProfileOnExt4DeletingATrackKeepsTheOthers)
{
    constexpr Pull pulls[] = {{Mount::ext4, 1}, {Mount::ext4, 5}};
    pullAtEach(pulls, deletion());
}

TEST_F(CardPull, InAProfileOnExt4AnImportBringsEveryNewTrack)
{
    constexpr Pull pulls[] = {{Mount::ext4, 1}, {Mount::ext4, 5}};
    pullAtEach(pulls, import());
}

// What a failed import has already placed stays, as what a successful one reports.
TEST_F(CardPull, AFailedImportKeepsTheTracksThatArrived)
{
    constexpr Pull pulls[] = {{Mount::withoutFlush, 1}, {Mount::udisks, 5}, {Mount::ext4, 1}};
    pullAtEach(pulls, failedImport());
}

// No copy that a cut left short comes back as a track.
TEST_F(CardPull, ATrackCutShortInTheStagingFolderIsNamedAndNotTakenForATrack)
{
    constexpr Pull pulls[] = {{Mount::udisks, {}}};
    pullAtEach(pulls, reversalWithATrackCutShort());
}

TEST_F(CardPull, DeletingAFolderKeepsItsTracksInTheTrash)
{
    constexpr Pull pulls[] = {{Mount::udisks, 1}, {Mount::withoutFlush, 1}};
    pullAtEach(pulls, folderDeletion());
}

} // namespace
} // namespace brumelo::test
