#include "LibraryTest.h"
#include "library/profiles/ProfileCatalog.h"
#include "platform/host/Locations.h"

#include <QJsonDocument>

#include <atomic>
#include <mutex>

#include <linux/magic.h>
#include <sys/stat.h>

// Makes each file operation of a command fail in turn.
namespace brumelo::test {
namespace {

struct Command
{
    const char *name;
    Task<> (*start)(LibraryModel &);
    /// Whether a single failure leaves all files where they were.
    bool isUndone;
};

void PrintTo(const Command &command, std::ostream *stream)
{
    *stream << command.name;
}

Task<> restore(LibraryModel &library)
{
    library.showArchive();
    co_await library.restoreArchiveFolder(library.unassignedFolders().at(0), 1, 2);
}

Task<> assign(LibraryModel &library)
{
    library.showArchive(library.unassignedFolders().at(0).url);
    return library.assignTracksToFolder(idsOf(library, {"X"}), 1);
}

const Command commands[] = {
    {"reorder", [](LibraryModel &library) { return library.moveTrack(0, 2); }, true},
    {"import",
     [](LibraryModel &library) {
         return library.importFiles(Paths(2, scratch("new.mp3")), LibraryImportDestination::folder(1));
     },
     false},
    {"importToArchive",
     [](LibraryModel &library) {
         return library.importFiles(Paths(2, scratch("new.mp3")), LibraryImportDestination::unassigned());
     },
     false},
    {"archiveTracks",
     [](LibraryModel &library) { return library.moveTracksToArchive(idsOf(library, {"A", "B"})); }, false},
    {"archiveLastTrack",
     [](LibraryModel &library) { return library.moveTracksToArchive(idsOf(library, {"C"})); }, false},
    {"archiveFolder", [](LibraryModel &library) { return library.archiveFolder(1); }, true},
    {"assign", assign, true},
    {"restore", restore, true},
};

/// What a power cut or an earlier version can leave of a journal.
enum class Journal { intact, cut, notJSON, namingAHiddenPlace };

void PrintTo(Journal journal, std::ostream *stream)
{
    *stream << std::array{"intact", "cut", "notJSON", "namingAHiddenPlace"}[int(journal)];
}

/// Whether the archive lies on another file system than the profile.
using Case = std::tuple<Command, bool>;

class EachOperationFails : public LibraryTest, public testing::WithParamInterface<Case>
{
protected:
    using Layout = std::map<Path, QByteArray>;

    struct Outcome
    {
        int operationCount;
        bool hasFailed;
        QString error;
    };

    EachOperationFails()
    {
        if (isArchiveElsewhere()) {
            createDirectories(archivesRootURL(archiveBase.path()));
            setUnassignedStorageBaseURL(archiveBase.path());
        }
        makeTaggedMP3(scratch("new.mp3"), {.title = "Neu"});
        profileFolder = profileFolderURL(openProfile(library, {{1, {"A", "B", "C"}}, {2, {}}}));
        const Path collection = makeTracks(library.writableArchiveURL() / "01 — Alt", {"X", "Y"});
        giveCover("A");
        rescan(library);
        library.showArchive(collection);
        giveCover("X", Qt::blue);
        library.showFolder(1);
        rescan(library);
        forEachTrack({library.folders(), {}, library.unassignedTracks(), library.unassignedFolders()},
                     [&](const MusicTrack &track) { covers[track.title] = track.coverURL; });
        run(library.renameFolder(1, "Name"));
        archive = library.writableArchiveURL();
        copyFolder(profileFolder, scratch("original"));
        if (isArchiveElsewhere())
            copyFolder(archive, scratch("originalArchive"));
    }

    static bool isArchiveElsewhere() { return std::get<1>(GetParam()); }
    static const Command &command() { return std::get<0>(GetParam()); }

    static void copyFolder(const Path &source, const Path &target)
    {
        std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
    }

    /// Runs the command on a fresh library; the operations from `first` to `last` fail. With `isKilled`,
    /// the library then does nothing more, as if the program had ended there.
    /// `watch` is shown the path of every change.
    Outcome runFailing(int first, int last, bool isKilled = false,
                       const std::function<void(const Path &)> &watch = {})
    {
        removeItem(profileFolder);
        removeQuietly(trashedFiles().parent_path());
        copyFolder(scratch("original"), profileFolder);
        if (isArchiveElsewhere()) {
            removeItem(archive);
            copyFolder(scratch("originalArchive"), archive);
        }
        library.showFolder(1);
        rescan(library);
        holdTagsOf("B");

        std::atomic<int> count = 0;
        const FailingFileSystem failing([&](const Path &path) {
            if (watch)
                watch(path);
            return ++count >= first && count <= last ? EIO : 0;
        });
        const QString error = failureOf(command().start(library));
        if (isKilled)
            waitUntilIdle(library);
        return {count, error != "(no error)", error};
    }

    /// Gives the catalog tags to write into this track of folder 1: the ones it has, so that they
    /// change only the file of another track.
    void holdTagsOf(const QString &title) const
    {
        const MusicTrack &track = *std::ranges::find(tracks(1), title, &MusicTrack::title);
        const Path file = LocalMetadataStore::catalogFileURL(catalogFolders(*library.activeProfile()));
        QJsonObject catalog = QJsonDocument::fromJson(readFile(file)).object();
        QJsonObject records = catalog["tracks"].toObject();
        records["contents/01/" + fileName(track.url)] = QJsonObject{{"metadata", track.metadata().toJson()}};
        catalog["tracks"] = records;
        writeFileAtomically(file, QJsonDocument(catalog).toJson());
    }

    /// What a library that is opened now shows.
    struct Visible
    {
        std::vector<QByteArray> audio;
        /// The cover of each title, as often as it is shown.
        std::vector<std::pair<QString, std::optional<Path>>> covers;
    };

    static Visible visible()
    {
        LibraryModel restarted;
        waitUntilIdle(restarted);
        Visible visible;
        forEachTrack({restarted.folders(), {}, restarted.unassignedTracks(), restarted.unassignedFolders()},
                     [&](const MusicTrack &track) {
                         visible.audio.push_back(readFile(track.url));
                         visible.covers.emplace_back(track.title, track.coverURL);
                     });
        return visible;
    }

    /// The working items in the profile's contents and archive.
    QStringList workingItems() const
    {
        QStringList found;
        for (const Path &folder : {root(), archive}) {
            for (const QString &name : treeOf(folder)) {
                if (name.contains(".brumelo-") && !name.endsWith(".brumelo-manager.json"))
                    found << name;
            }
        }
        return found;
    }

    /// Those in staging folders; one in a working folder of records only names a hidden place, since
    /// without it nothing tells which tracks a command moved straight.
    void damageJournals(Journal damage) const
    {
        for (const Path &folder : {root(), archive}) {
            for (const QString &name : treeOf(folder)) {
                if ((!name.endsWith("/journal.json") && !name.endsWith("/journal-targets.json"))
                    || (name.contains(".brumelo-records-") && damage != Journal::namingAHiddenPlace))
                    continue;
                const Path file = folder / name;
                QByteArray json = readFile(file);
                if (damage == Journal::cut)
                    json.truncate(json.size() / 2);
                else if (damage == Journal::notJSON)
                    json = QByteArray(json.size(), '\0');
                else if (const auto to = json.indexOf(R"("to":")");
                         damage == Journal::namingAHiddenPlace && to >= 0)
                    json.insert(json.indexOf(R"(\/)", to) + 2, '.');
                makeFile(file, json);
            }
        }
    }

    /// What a journal that names a hidden place could have made there.
    QStringList hiddenPlaces() const
    {
        QStringList found;
        for (const Path &folder : {root(), archive}) {
            for (const QString &name : treeOf(folder)) {
                if (name.startsWith(".0") || name.contains("/.0"))
                    found << name;
            }
        }
        return found;
    }

    /// The MP3 files below `folder`, hidden ones too.
    static Layout layoutOf(const Path &folder)
    {
        Layout layout;
        for (const QString &name : treeOf(folder)) {
            if (name.endsWith(".mp3"))
                layout[toPath(name)] = readFile(folder / name);
        }
        return layout;
    }

    /// Those of the profile and its archive.
    Layout layout() const
    {
        Layout all = layoutOf(profileFolder);
        if (isArchiveElsewhere()) {
            for (const auto &[name, audio] : layoutOf(archive))
                all["Archiv" / name] = audio;
        }
        return all;
    }

    // In another file system, where every move is a copy.
    const TemporaryItem archiveBase{workingPath("/dev/shm", "test-")};
    Path profileFolder;
    Path archive;
    /// Those of "A" and "X", which differ, and none for the other tracks.
    std::map<QString, std::optional<Path>> covers;
};

TEST_P(EachOperationFails, AndNoAudioIsLost)
{
    const Layout original = layout();
    const auto [operationCount, failsAnyway, error] = runFailing(0, 0);
    ASSERT_FALSE(failsAnyway) << error.toStdString();
    ASSERT_GE(operationCount, 5);
    const Layout wanted = layoutOf(root());

    for (int operation = 1; operation <= operationCount; ++operation) {
        // Once on its own, and once with all that follow, as when a drive is pulled.
        for (const int last : {operation, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << "operations " << operation << " to " << last);
            const Outcome outcome = runFailing(operation, last);
            const bool hasFailed = outcome.hasFailed;
            // The user knows their files, not the names that they have on their way.
            EXPECT_FALSE(QString(outcome.error).remove(".brumelo-manager.json").contains(".brumelo-"))
                << outcome.error.toStdString();
            const Layout present = layout();
            if (!hasFailed)
                EXPECT_EQ(layoutOf(root()), wanted);
            else if (command().isUndone && last == operation)
                EXPECT_EQ(present, original);
            const std::vector<QByteArray> shown = visible().audio;
            for (const auto &[name, audio] : original)
                EXPECT_THAT(shown, testing::Contains(audio)) << name;
        }
    }
}

TEST_P(EachOperationFails, AndWhatSucceedsIsFlushedOnEachFileSystemThatItChanged)
{
    // On FAT a moved track reaches the card only with a flush of its whole file system, so a pulled drive
    // keeps what the command reported only where such a flush came after the last move of a track there.
    const ReportedFileSystem fat(MSDOS_SUPER_MAGIC);
    std::mutex mutex;
    std::map<dev_t, int> flushesBeforeLastChange;
    const auto watch = [&](const Path &path) {
        struct stat status{};
        if (!fileName(path).contains(".mp3", Qt::CaseInsensitive)
            || ::stat(path.parent_path().c_str(), &status) != 0)
            return;
        const std::scoped_lock lock(mutex);
        flushesBeforeLastChange[status.st_dev] = FailingFileSystem::volumeFlushes();
    };
    const Outcome outcome = runFailing(0, 0, false, watch);
    ASSERT_FALSE(outcome.hasFailed) << outcome.error.toStdString();
    const std::vector<dev_t> flushed = FailingFileSystem::flushedVolumes();
    for (const auto &[device, flushesBefore] : flushesBeforeLastChange)
        EXPECT_NE(std::find(flushed.begin() + flushesBefore, flushed.end(), device), flushed.end())
            << (device == flushesBeforeLastChange.begin()->first ? "first" : "second") << " file system";
}

TEST_P(EachOperationFails, AndOnAJournalingFileSystemWhatSucceedsIsFlushedFolderByFolder)
{
    // There a flush of the whole file system would wait for every other program's writes, and a flush of
    // each folder whose entries changed is enough: each such folder is flushed after its last change.
    const ReportedFileSystem journaling(XFS_SUPER_MAGIC);
    const int volumeFlushes = FailingFileSystem::volumeFlushes();
    const Outcome outcome = runFailing(0, 0);
    ASSERT_FALSE(outcome.hasFailed) << outcome.error.toStdString();
    EXPECT_EQ(FailingFileSystem::volumeFlushes(), volumeFlushes);

    for (const Path &place : {profileFolder, archive, trashedFiles().parent_path()})
        EXPECT_THAT(FailingFileSystem::unflushedFolders(place), IsEmpty()) << place;
}

TEST_P(EachOperationFails, AndAfterAKillTheNextScanShowsEveryTrack)
{
    const Layout original = layout();
    const int operationCount = runFailing(0, 0).operationCount;
    const Path catalogFile = LocalMetadataStore::catalogFileURL(catalogFolders(*library.activeProfile()));

    for (int operation = 1; operation <= operationCount; ++operation) {
        for (const Journal journal :
             {Journal::intact, Journal::cut, Journal::notJSON, Journal::namingAHiddenPlace}) {
            SCOPED_TRACE(testing::Message() << "killed at operation " << operation << " with the journal "
                                            << testing::PrintToString(journal));
            runFailing(operation, INT_MAX, true);
            damageJournals(journal);
            const Visible shown = visible();
            for (const auto &[name, audio] : original)
                EXPECT_THAT(shown.audio, testing::Contains(audio)) << name;
            // Each cover in the catalog stays with its own track, wherever that came back. Where the journal
            // cannot tell whose a record is, the track comes back without one, and the record is kept.
            for (const auto &[title, cover] : shown.covers) {
                const auto own = covers.contains(title) ? covers.at(title) : std::nullopt;
                if (journal == Journal::intact)
                    EXPECT_EQ(cover, own) << title.toStdString();
                else
                    EXPECT_TRUE(!cover || cover == own) << title.toStdString();
            }
            for (const auto &[title, cover] : covers) {
                if (cover)
                    EXPECT_TRUE(readFile(catalogFile).contains(fileStem(*cover).toUtf8()))
                        << title.toStdString();
            }
            // Nor is any track shown that was cut short on its way.
            std::vector<QByteArray> whole{readFile(scratch("new.mp3"))};
            for (const auto &[name, audio] : original)
                whole.push_back(audio);
            for (const QByteArray &audio : shown.audio)
                EXPECT_THAT(whole, testing::Contains(audio));
            EXPECT_THAT(workingItems(), IsEmpty());
            EXPECT_THAT(hiddenPlaces(), IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, EachOperationFails,
                         testing::Combine(testing::ValuesIn(commands), testing::Bool()),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "ArchiveElsewhere" : "");
                         });

} // namespace
} // namespace brumelo::test
