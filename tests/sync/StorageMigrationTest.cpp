/*
 * Moves profiles and their archives between folders and checks what remains after success,
 * refusal, a stop, a kill or a pulled drive. The fixture plants recognisable notes, runs a move in
 * this process or in a child that gets killed, and then looks for the notes through the stored
 * settings and index. A second LibraryModel plays the next start and has to be idle before its
 * results are read. Tests of interrupted moves compare the whole tree with a snapshot from before
 * the move, so that leftovers show up as well as losses.
 */
#include "sync/storage/StorageMigration.h"

#include "SyncFixtures.h"
#include "base/Text.h"
#include "base/Uuid.h"
#include "library/LibraryModel.h"
#include "library/profiles/MoveCopies.h"
#include "library/profiles/ProfileCatalog.h"
#include "library/profiles/ProfileStore.h"
#include "platform/files/TemporaryItem.h"
#include "platform/host/Locations.h"
#include "platform/host/UserDefaults.h"
#include "support/library/TestLibrary.h"
#include "support/platform/FailingFileSystem.h"
#include "support/platform/KilledChild.h"
#include "support/sync/AfterEachCopy.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <fstream>

#include <linux/magic.h>

namespace brumelo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using Kind = StorageMigrationKind;

QStringList textsOf(const QSignalSpy &status)
{
    QStringList texts;
    for (const QVariantList &signal : status)
        texts << signal.at(0).toString();
    return texts;
}

/// "Ben" lies on a drive of his own, "Mia" in the common store; Mia is open.
class StorageMigration : public testing::Test
{
protected:
    StorageMigration()
    {
        createDirectories(drive);
        createDirectories(target);
        await(library.createProfile("Ben", {}, ChosenFolder::at(drive)));
        await(library.createProfile("Mia"));
        await(library.scanFinished());
        // Each profile gets its name as content and the name plus " alt" as archive. For Ben that
        // is 3 and 7 bytes, for Mia the same, and the preview test counts on these sizes.
        for (const LibraryProfile &profile : library.profiles()) {
            makeFile(profileContentURL(profile) / "01/note", profile.name.toUtf8());
            makeFile(archiveURL(profile, std::nullopt) / "note", profile.name.toUtf8() + " alt");
        }
    }

    ~StorageMigration() override { EXPECT_FALSE(library.isSyncing()); }

    // Ben was created first, so he is at 0. Both getters return the present state as a copy, so
    // one kept in a variable still names the old place after a move.
    LibraryProfile ben() const { return library.profiles().at(0); }
    LibraryProfile mia() const { return library.profiles().at(1); }
    static Kind only(const LibraryProfile &profile) { return Kind::profile(profile.id, profile.name); }
    std::vector<Kind> allKinds() const { return {only(mia()), Kind::profiles(), Kind::unassigned()}; }

    StorageMigrationNote move(const Kind &kind, const std::optional<Path> &base,
                              const std::stop_token &stop = {})
    {
        // A scan that is still running ends before the move begins. An empty base means the common
        // store for profiles, and for archives the profiles' own folders.
        await(library.scanFinished());
        return await(migrateStorage(library, kind, chosenFolder(base), stop));
    }

    void expectRefusal(const Kind &kind, const std::optional<Path> &base, const QString &text)
    {
        SCOPED_TRACE(kind.title().toStdString());
        // The preview and the move must refuse alike, as a caller may start a move whose preview
        // is out of date.
        EXPECT_EQ(failureOf(prepareStorageMigration(library, kind, chosenFolder(base))), text);
        EXPECT_EQ(failureOf(migrateStorage(library, kind, chosenFolder(base))), text);
    }

    /// As the next start would find it.
    void expectAllData() const
    {
        // Goes by the stored index and settings, then compares the library's memory with them. A
        // move that updates only one of the two fails here even if no file is lost.
        EXPECT_EQ(loadProfiles().size(), 2);
        for (const LibraryProfile &profile : loadProfiles()) {
            EXPECT_EQ(readFile(profileContentURL(profile) / "01/note"), profile.name.toUtf8());
            EXPECT_EQ(readFile(archiveURL(profile, unassignedStorageBaseURL()) / "note"),
                      profile.name.toUtf8() + " alt");
            EXPECT_EQ(profileContentURL(library.profile(profile.id).value()), profileContentURL(profile));
        }
        // Mia stays open through each move, so the root has to follow her to the new place.
        EXPECT_EQ(library.rootURL(), profileContentURL(mia()));
    }

    void expectNothingMoved() const
    {
        expectAllData();
        EXPECT_EQ(profileStorageBaseURL(), std::nullopt);
        EXPECT_EQ(unassignedStorageBaseURL(), std::nullopt);
        EXPECT_EQ(mia().customStorageBasePath, std::nullopt);
        // Either nothing or the empty store folder may be left at the destination. The missing
        // Trash folder shows that no original was discarded.
        EXPECT_THAT(treeOf(target), testing::IsSubsetOf({"Brumelo Manager Profiles/"}));
        EXPECT_FALSE(itemExists(trashedFiles()));
    }

    /// Whether the copy of a move below `base` has taken its place.
    bool isPlaced(const Kind &kind, const Path &base) const
    {
        // Each kind has its own sign: the profile's folder, the store's index or the archive root.
        // The base need not be the one given to the move, so a pulled stick can be examined
        // through another path.
        switch (kind.scope) {
        case Kind::Scope::profile:
            return itemExists(profilesRootURL(base) / uuidText(kind.profileID));
        case Kind::Scope::profiles:
            return itemExists(profilesRootURL(base) / "profiles.json");
        case Kind::Scope::unassigned:
            return itemExists(archivesRootURL(base));
        }
        return false;
    }

    /// Moves in a child process, which is killed once `isPlaced` holds. Succeeds where it got that far.
    testing::AssertionResult killMove(const Kind &kind, const std::optional<Path> &base,
                                      const std::function<bool()> &isPlaced)
    {
        // The child goes on with this library, so no earlier work may still be running. What the
        // child does reaches the disk but not the memory of the library here.
        waitUntilIdle(library);
        return killedOnceFarEnough([&] { move(kind, base); }, isPlaced);
    }

    /// What a start after a kill finds, where it has nothing to say about what the kill left.
    static LibraryProfiles profilesAfterAQuietStart()
    {
        LibraryModel restarted;
        // Attached after construction, so it sees what is reported while the model works until it
        // is idle.
        const QSignalSpy status(&restarted, &LibraryModel::leftoversRecovered);
        waitUntilIdle(restarted);
        EXPECT_THAT(textsOf(status), IsEmpty());
        return restarted.profiles();
    }

    const Path drive = scratch("drive");
    const Path target = scratch("target");
    LibraryModel library;
};

TEST_F(StorageMigration, ThePreviewCountsWhatWouldBeCopied)
{
    makeFile(profileFolderURL(ben()) / ".DS_Store");

    const auto one = await(prepareStorageMigration(library, only(ben()), ChosenFolder::at(target)));
    EXPECT_EQ(one.sourceDescription, toText(profileFolderURL(ben())));
    EXPECT_EQ(one.destinationDescription, toText(target / "Brumelo Manager Profiles" / uuidText(ben().id)));
    // Ben's note has 3 bytes and his archive note 7, which makes 2 files and 10 bytes. The
    // .DS_Store is not counted.
    EXPECT_EQ(std::tuple(one.profileCount, one.fileCount, one.totalBytes), std::tuple(2, 2, 10));

    const auto archive =
        await(prepareStorageMigration(library, Kind::unassigned(), ChosenFolder::at(target)));
    EXPECT_EQ(archive.destinationDescription, "Brumelo Manager Archiv · " + toText(target));
    // Only the two archive notes count here: "Ben alt" and "Mia alt" with 7 bytes each.
    EXPECT_EQ(std::tuple(archive.fileCount, archive.totalBytes), std::tuple(2, 14));

    // Two notes for each of the two profiles make four, which leaves one for the store's
    // profiles.json.
    EXPECT_EQ(await(prepareStorageMigration(library, Kind::profiles(), ChosenFolder::at(target))).fileCount,
              5);
    EXPECT_THAT(treeOf(target), IsEmpty());
}

TEST_F(StorageMigration, OneProfileMovesOutAndBack)
{
    const Path home = profileFolderURL(mia());

    EXPECT_EQ(move(only(mia()), target), std::nullopt);
    EXPECT_EQ(mia().customStorageBasePath, toText(target));
    EXPECT_FALSE(itemExists(home));
    EXPECT_EQ(readFile(trashedFiles() / home.filename() / "Card Contents/01/note"), "Mia");
    expectAllData();

    // An empty folder at the old place must not count as a filled destination.
    createDirectory(home);
    EXPECT_EQ(move(only(mia()), {}), std::nullopt);
    EXPECT_EQ(profileFolderURL(mia()), home);
    expectAllData();
}

TEST_F(StorageMigration, EachMoveFlushesTheFoldersThatItChangedOrTheWholeFileSystemOnFat)
{
    for (const unsigned long type : {MSDOS_SUPER_MAGIC, XFS_SUPER_MAGIC}) {
        for (const Kind &kind : allKinds()) {
            SCOPED_TRACE(testing::Message() << (type == MSDOS_SUPER_MAGIC ? "FAT, " : "journal, ")
                                            << kind.title().toStdString());
            // A base of its own for each file system and kind, so that each round really moves
            // something.
            const Path base = target / std::to_string(type) / kind.title().toStdString();
            createDirectories(base);
            const ReportedFileSystem reported(type);
            // The hook returns 0, so no step fails and the calls are merely recorded.
            const FailingFileSystem logged([](const Path &) { return 0; });
            // The counter runs on across rounds, so the check compares it with its value before
            // the move.
            const int volumeFlushes = FailingFileSystem::volumeFlushes();

            EXPECT_EQ(move(kind, base), std::nullopt);

            if (type == MSDOS_SUPER_MAGIC) {
                EXPECT_TRUE(FailingFileSystem::isFlushedWhole(base));
            } else {
                // With a journal, flushing the changed folders one by one is enough, and a flush
                // of the whole volume would be needless work.
                EXPECT_EQ(FailingFileSystem::volumeFlushes(), volumeFlushes);
                EXPECT_THAT(FailingFileSystem::unflushedFolders(base), IsEmpty());
            }
        }
    }
    expectAllData();
}

TEST_F(StorageMigration, AllProfilesAreGathered)
{
    // In place, past a stale folder; then into a store that one of them lives in; then back.
    makeFile(profilesRootURL({}) / uuidText(ben().id) / "Card Contents/stale");
    for (const std::optional<Path> &base :
         {std::optional<Path>(), std::optional(target), std::optional<Path>()}) {
        // Only the round to the target puts Ben there first, so that the gathering meets a store
        // in use at its destination. In the last round both already live together in the target.
        if (base)
            move(only(ben()), base);

        EXPECT_EQ(move(Kind::profiles(), base), std::nullopt);

        expectAllData();
        EXPECT_EQ(profileStorageBaseURL(), base);
        EXPECT_EQ(profileFolderURL(ben()).parent_path(), profilesRootURL(base));
        // Ben's folder is replaced as a whole. Merging into the stale one would have left this
        // file among his contents.
        EXPECT_FALSE(itemExists(profileContentURL(ben()) / "stale"));
        // The common store exists just when it is the destination. Otherwise it has to be gone
        // after the move.
        EXPECT_EQ(itemExists(profilesRootURL({})), !base);
    }
    EXPECT_THAT(treeOf(target), IsEmpty());
    EXPECT_THAT(treeOf(profilesRootURL(drive)), IsEmpty());
}

TEST_F(StorageMigration, WhatKilledMovesLeftGoesAtTheNextStartAndRefusesNoMove)
{
    move(only(ben()), target);
    const Path store = profilesRootURL(target);
    const auto copyInto = [&](const Path &folder) {
        return makeFile(workingPath(folder, ".brumelo-profile-migration-" + uuidText(mia().id) + "-")
                        / "Card Contents/01/note");
    };
    // Killed while copying Mia into Ben's store; killed after gathering all profiles had set that store
    // aside; killed while writing Mia's catalog; tools and imports killed.
    const Path copy = copyInto(store).parent_path().parent_path().parent_path();
    // What a move set aside at its destination is kept while it holds anything.
    const Path setAside =
        makeFile(workingPath(store, ".brumelo-profile-previous-") / "Card Contents/01/001.mp3", "Lied");
    const Path staging = makeFile(workingPath(target, ".brumelo-profiles-migration-") / "profiles.json");
    // The paths taken above still name the store's usual place. Reading setAside through them
    // later works only if the start has put the store back.
    moveItem(store, workingPath(target, ".brumelo-profiles-previous-"));
    const Path unfinished = makeFile(
        workingPath(LocalMetadataStore::catalogFolderURL(catalogFolders(mia())), ".brumelo-write-", ".tmp"));
    const Path conversion = makeFile(workingPath(temporaryFolder(), "brumelo-import-", ".mp3"));
    const Path review = makeFile(workingPath(temporaryFolder(), "brumelo-import-review-") / "0/Lied.mp3");
    // This object is still alive, so its file belongs to a running task and has to outlast the
    // start, unlike the similar names of killed ones.
    const TemporaryItem running(workingPath(temporaryFolder(), "brumelo-tool-", ".txt"));
    makeFile(running.path());
    const Path foreign = makeFile(temporaryFolder() / "Lied.mp3");

    LibraryModel restarted;
    waitUntilIdle(restarted);

    EXPECT_EQ(readFile(profileContentURL(ben()) / "01/note"), "Ben");
    for (const Path &gone :
         {copy, staging.parent_path(), unfinished, conversion, review.parent_path().parent_path()})
        EXPECT_FALSE(itemExists(gone)) << gone;
    EXPECT_TRUE(itemExists(running.path()));
    EXPECT_TRUE(itemExists(foreign));
    EXPECT_EQ(readFile(setAside), "Lied");
    // From 001.mp3 the three steps up lead through 01 and Card Contents to the folder that was set
    // aside. It has to go, or the search for working names below would find it.
    removeItem(setAside.parent_path().parent_path().parent_path());

    // One that comes later does not keep all profiles from moving there, nor goes to the Trash.
    copyInto(store);
    EXPECT_EQ(move(Kind::profiles(), target), std::nullopt);
    expectAllData();
    EXPECT_THAT(treeOf(store).filter(".brumelo-"), IsEmpty());
    EXPECT_THAT(treeOf(trashedFiles().parent_path()).filter(".brumelo-profile-migration-"), IsEmpty());
}

TEST_F(StorageMigration, AMoveToThePresentPlaceDoesNothing)
{
    // Brings Ben into the common store first. Otherwise gathering all profiles there would be a
    // real move.
    move(Kind::profiles(), {});
    bool hasSynced = false;
    QObject::connect(&library, &LibraryModel::isSyncingChanged, [&] { hasSynced = true; });

    for (const Kind &kind : allKinds())
        EXPECT_EQ(move(kind, {}), std::nullopt);
    EXPECT_FALSE(hasSynced);
}

TEST_F(StorageMigration, TheArchiveMovesBetweenBasesAndBackWithoutForeignEntries)
{
    EXPECT_EQ(move(Kind::unassigned(), target), std::nullopt);
    EXPECT_FALSE(itemExists(archiveURL(ben(), std::nullopt)));
    expectAllData();

    // Moving from one base to another takes a foreign entry along, which is why the old target
    // ends up empty.
    makeFile(archivesRootURL(target) / "foreign");
    createDirectory(archivesRootURL(drive));
    EXPECT_EQ(move(Kind::unassigned(), drive), std::nullopt);
    EXPECT_THAT(treeOf(target), IsEmpty());
    // The two entries are the profile store, which Ben's profile uses, and the archive root that
    // has just arrived.
    EXPECT_EQ(listDirectory(drive).size(), 2);
    expectAllData();

    // Back in the profiles' own folders a foreign entry belongs to nobody, so it stays where it
    // was and the note tells the user.
    EXPECT_THAT(move(Kind::unassigned(), {}), Optional(HasText("Zusätzliche Einträge im alten Archiv")));
    EXPECT_EQ(unassignedStorageBaseURL(), std::nullopt);
    EXPECT_THAT(treeOf(archivesRootURL(drive)), ElementsAre("foreign"));
    expectAllData();
}

TEST_F(StorageMigration, AnOldArchiveThatCannotBeListedStaysOutOfTheTrash)
{
    move(Kind::unassigned(), target);
    const Path root = archivesRootURL(target);
    // The rescan starts between the switch and the clean-up. A file makes the listing fail, also for root.
    QObject::connect(&library, &LibraryModel::scanStateChanged, [root] {
        // The setting is empty only after the switch, so the swap cannot disturb the copying. Once
        // the root is a file, the second condition keeps this from running again.
        if (!unassignedStorageBaseURL() && isDirectory(root)) {
            moveItem(root, scratch("old root"));
            makeFile(root);
        }
    });

    EXPECT_THAT(move(Kind::unassigned(), {}), Optional(HasText("zur Sicherheit dort belassen")));
    EXPECT_TRUE(isRegularFile(root));
}

TEST_F(StorageMigration, ACorruptedCopyChangesNothing)
{
    // Opened for reading and writing, the stream overwrites the first byte and keeps the length:
    // "Mia" becomes "#ia". Comparing sizes alone would miss this.
    const AfterEachCopy corrupt([](const Path &copy) { std::fstream(copy) << '#'; });
    for (const Kind &kind : allKinds()) {
        EXPECT_EQ(errorOf([&] { move(kind, target); }),
                  textOf(LibraryError::storageMigrationVerificationFailed));
        expectNothingMoved();
    }
}

TEST_F(StorageMigration, AStopChangesNothing)
{
    for (const Kind &kind : allKinds()) {
        // A stop cannot be withdrawn, so each kind needs a source of its own.
        std::stop_source stop;
        const AfterEachCopy cancel([&](const Path &) { stop.request_stop(); });
        EXPECT_THROW(move(kind, target, stop.get_token()), Cancelled);
        expectNothingMoved();
    }
}

TEST_F(StorageMigration, ASettingThatCannotBeSavedUndoesTheSwitch)
{
    // Gives the target a store already in use, so that undoing has something to put back and not
    // just a copy to remove.
    move(only(ben()), target);
    const QStringList before = treeOf(target);
    removeItem(userDefaultsFile());
    // The settings file is now a folder with content, which no save can replace.
    makeFile(userDefaultsFile() / "in the way");

    // These two kinds keep their place in the settings. The place of a single profile is in the
    // profile index, which the next test blocks.
    for (const Kind &kind : {Kind::profiles(), Kind::unassigned()}) {
        EXPECT_THROW(move(kind, target), FileError);
        EXPECT_EQ(treeOf(target), before);
        expectAllData();
    }
}

TEST_F(StorageMigration, AnIndexThatCannotBeSavedUndoesTheSwitch)
{
    const Path index = profilesRootURL({}) / "profiles.json";
    // Kept aside, because the final check has to load the profiles from it.
    moveItem(index, scratch("index"));
    makeFile(index / "in the way");

    EXPECT_THROW(move(only(mia()), target), FileError);

    removeItem(index);
    moveItem(scratch("index"), index);
    expectNothingMoved();
}

TEST_F(StorageMigration, ADestinationFilledMeanwhileUndoesTheArchivesBeforeIt)
{
    move(Kind::unassigned(), target);
    const Path intruder = archiveURL(mia(), std::nullopt) / "intruder";
    // Made after copying has begun, so the check of the destination at the start has already
    // passed.
    const AfterEachCopy intrude([&](const Path &) { makeFile(intruder); });

    EXPECT_EQ(errorOf([&] { move(Kind::unassigned(), {}); }),
              textOf(LibraryError::profileStorageDestinationNotEmpty));

    EXPECT_EQ(unassignedStorageBaseURL(), target);
    // Ben's archive does not stay in his folder once Mia's is blocked. Otherwise the archives
    // would be split between two places.
    EXPECT_FALSE(itemExists(archiveURL(ben(), std::nullopt)));
    EXPECT_THAT(treeOf(scratch()).filter("-migration-"), IsEmpty());
    // The file belongs to someone else, so undoing must leave it alone.
    EXPECT_TRUE(itemExists(intruder));
    expectAllData();
}

TEST_F(StorageMigration, WhatTheTrashRefusesStaysAndIsNamed)
{
    // A plain file where the Trash folder would be makes each attempt to discard something fail.
    makeFile(trashedFiles().parent_path());
    const Path home = profileFolderURL(mia());

    // The data is already in use at the new place, so the move counts as done and the note names
    // the folder that stayed behind.
    EXPECT_THAT(move(only(mia()), target),
                Optional(HasText("liegen noch am bisherigen Ort: Bisheriger Profilordner: ")));

    EXPECT_TRUE(itemExists(home / "Card Contents/01/note"));
    expectAllData();
}

TEST_F(StorageMigration, UnsuitableDestinationsAreRefused)
{
    // The preview does not count a .DS_Store, yet here it is enough to make the profile's
    // destination a filled one.
    makeFile(profilesRootURL(target) / uuidText(mia().id) / ".DS_Store");
    makeFile(archivesRootURL(target) / "foreign");
    for (const Kind &kind : allKinds()) {
        expectRefusal(kind, scratch("unplugged"),
                      textOf(LibraryError::storageMigrationDestinationUnavailable));
        expectRefusal(kind, target, textOf(LibraryError::profileStorageDestinationNotEmpty));
        // Mia's archive lies inside her own profile folder, so the data would be moved into a part
        // of itself.
        expectRefusal(kind, archiveURL(mia(), std::nullopt),
                      textOf(LibraryError::invalidProfileStorageDestination));
    }
}

TEST_F(StorageMigration, NothingMovesWhileDataIsBusyOrOutOfReach)
{
    for (const Kind &kind : allKinds()) {
        // Held to the end of the round, which keeps the library busy for both calls.
        const auto syncing = library.beginSync("Synchronisiere…");
        expectRefusal(kind, target, textOf(LibraryError::profileStorageBusy));
    }

    removeItem(profilesRootURL(drive));
    // Mia alone is left out, since her own data is still within reach. Moving all profiles or all
    // archives needs Ben's folder as well.
    for (const Kind &kind : {only(ben()), Kind::profiles(), Kind::unassigned()})
        expectRefusal(kind, target, textOf(LibraryError::storageMigrationSourceUnavailable, "Ben"));

    library.setProfileStorageError("unlesbar");
    // Ben's folder is still missing, but an unreadable store is reported first, and it stops Mia's
    // move too.
    for (const Kind &kind : allKinds())
        expectRefusal(kind, target, textOf(LibraryError::profileStorageUnavailable));
}

TEST_F(StorageMigration, AnArchiveUnpluggedWhileTheMoveWaitsIsNotLeftBehind)
{
    move(Kind::unassigned(), target);
    // Holding the queue's turn keeps the move waiting. Its source disappears only after the
    // request, so it has to be checked again when the turn comes.
    auto turn = await(library.queue().enter());
    auto waiting = migrateStorage(library, Kind::unassigned(), ChosenFolder::at(drive));
    moveItem(target, scratch("unplugged"));
    turn.reset();

    EXPECT_EQ(failureOf(std::move(waiting)), textOf(LibraryError::unassignedStorageUnavailable));
    // The setting still names the unplugged place, so the archive is found again once the drive is
    // back.
    EXPECT_EQ(unassignedStorageBaseURL(), target);
}

TEST_F(StorageMigration, AKilledMoveLeavesNoHiddenCopyInTheChosenFolder)
{
    // The disk as a kill in the middle of the copy leaves it, kept aside.
    const Path killed = scratch("killed");
    std::stop_source stop;
    // Takes a picture of the target and the settings at the first copied file, then stops the
    // move. The stop cleans up after itself, which a kill would not do, so the picture is put back
    // below.
    const AfterEachCopy kill([&](const Path &) {
        if (!itemExists(killed)) {
            createDirectory(killed);
            std::filesystem::copy(target, killed / "target", std::filesystem::copy_options::recursive);
            std::filesystem::copy(userDefaultsFile(), killed / "settings");
        }
        stop.request_stop();
    });
    EXPECT_THROW(move(Kind::profiles(), target, stop.get_token()), Cancelled);
    // Into the very folder that was chosen, which a real kill leaves where it is.
    for (const DirectoryEntry &entry : listDirectory(target))
        removeItem(target / entry.name);
    // std::filesystem::copy reports an error when the file already exists, so the present settings
    // have to go first.
    removeItem(userDefaultsFile());
    std::filesystem::copy(killed / "target", target, std::filesystem::copy_options::recursive);
    std::filesystem::copy(killed / "settings", userDefaultsFile());
    // Matches only a folder directly in the target: nothing but the closing slash may follow the
    // name.
    const QStringList copy =
        treeOf(target).filter(QRegularExpression("^\\.brumelo-profiles-migration-[^/]*/$"));
    // The name is used further down, so the test must end here if there is none.
    ASSERT_EQ(copy.size(), 1);

    // While Ben's drive is away, the copy may be all that is left of him.
    moveItem(profilesRootURL(drive), scratch("away"));
    {
        LibraryModel restarted;
        const QSignalSpy status(&restarted, &LibraryModel::leftoversRecovered);
        waitUntilIdle(restarted);
        // By the folder that the user chose, not by the hidden working name in it.
        EXPECT_THAT(textsOf(status), ElementsAre(testing::AllOf(HasText(formatted("im Ordner „%1“", target)),
                                                                testing::Not(HasText(".brumelo-")))));
        // Ben's original is out of reach, so the start may report the copy but must not delete it.
        EXPECT_TRUE(isDirectory(target / copy.front()));
    }
    moveItem(scratch("away"), profilesRootURL(drive));
    LibraryModel restarted;
    const QSignalSpy status(&restarted, &LibraryModel::leftoversRecovered);
    waitUntilIdle(restarted);
    // With the original back, the copy is superfluous and goes without a message.
    EXPECT_THAT(treeOf(target), IsEmpty());
    EXPECT_THAT(textsOf(status), IsEmpty());
    expectAllData();
}

TEST_F(StorageMigration, AMoveKilledBeforeTheSettingSwitchesLeavesAllAsItWas)
{
    const Path data = applicationSupportFolder().parent_path();
    // Works out the path at each call, from where Mia's folder is by then.
    const auto archiveHome = [&] { return archiveURL(mia(), std::nullopt); };
    // A case may first arrange the disk, then names the move and the moment of the kill. The
    // arrangements stay for the cases after it: Ben, moved in the fourth, still lies in the target
    // in the fifth.
    struct Case
    {
        const char *name;
        std::function<void()> before;
        Kind kind;
        std::optional<Path> base;
        std::function<bool()> isPlaced;
    };
    const std::vector<Case> cases{
        {"all profiles", {}, Kind::profiles(), target, [&] { return isPlaced(Kind::profiles(), target); }},
        {"one profile", {}, only(mia()), target, [&] { return isPlaced(only(mia()), target); }},
        {"the archive", {}, Kind::unassigned(), target, [&] { return isPlaced(Kind::unassigned(), target); }},
        // What lay in the chosen folder waits aside, and comes back.
        {"all profiles to where one already lies", [&] { move(only(ben()), target); }, Kind::profiles(),
         target, [&] { return isPlaced(Kind::profiles(), target); }},
        // Ben lies there still; killed once his folder is set aside, before the copy takes its place.
        {"all profiles to where one already lies, between the two renames",
         {},
         Kind::profiles(),
         target,
         [&] { return !treeOf(target).filter("-previous-").isEmpty(); }},
        {"the archive back into the profiles' folders", [&] { move(Kind::unassigned(), target); },
         Kind::unassigned(), std::nullopt, [&] { return itemExists(archiveHome()); }},
    };
    for (const Case &move : cases) {
        SCOPED_TRACE(move.name);
        if (move.before)
            move.before();
        // Taken after the preparing move, so that move is part of the state to which the start
        // must return.
        const TreeContents files = contentsOf(scratch());
        const TreeContents stores = contentsOf(data);
        ASSERT_TRUE(killMove(move.kind, move.base, move.isPlaced)) << "the move ended before its switch";
        // Shows that the kill left something to undo. Without it, a move killed too early would
        // pass as well.
        ASSERT_NE(contentsOf(scratch()), files);

        LibraryModel restarted;
        const QSignalSpy status(&restarted, &LibraryModel::leftoversRecovered);
        waitUntilIdle(restarted);
        EXPECT_THAT(textsOf(status), IsEmpty());
        // Apart from the empty folder that the move makes for a profile before it begins.
        TreeContents left = contentsOf(scratch());
        // Excused only if the folder was not there before. If it was, it has to be there still.
        if (!files.contains("target/Brumelo Manager Profiles/"))
            left.erase("target/Brumelo Manager Profiles/");
        EXPECT_EQ(left, files);
        EXPECT_EQ(contentsOf(data), stores);
        // The record that leads a start to unfinished copies must go once they are settled, or
        // later starts would act on it again.
        EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
        expectAllData();
    }
}

TEST_F(StorageMigration, AStickPulledRightAfterAllProfilesMovedToWhereOneLayGetsThatOneBack)
{
    CardOnItsOwnDisk stick;
    move(only(mia()), stick.mountPoint());
    const Path miasFolder = profileFolderURL(mia());
    // Read through files(), which still reaches the stick's contents after it has been pulled from
    // its mount point.
    const TreeContents before = contentsOf(stick.files());
    // At the step after the flush of the copy's new name, such as the setting's.
    bool isFlushed = false;
    bool isPulled = false;
    // A step with an empty path once the copy is in place marks the flush. The pull is tested
    // before the flag is updated, so it happens one step later. The assignment in the argument
    // sets isPulled before pull runs, so that steps caused by pulling cannot start another.
    const FailingFileSystem pulling([&](const Path &path) {
        if (isFlushed && !isPulled)
            stick.pull(isPulled = true);
        isFlushed = isFlushed || (path.empty() && isPlaced(Kind::profiles(), stick.files()));
        return 0;
    });
    EXPECT_EQ(
        errorOf([&] { move(Kind::profiles(), stick.mountPoint()); }),
        LibraryError(LibraryError::storageMigrationDestinationLost, toText(stick.mountPoint())).message());
    ASSERT_TRUE(isPulled);

    // Watches the same library, since plugging the stick back in has to settle the move without a
    // restart.
    const QSignalSpy status(&library, &LibraryModel::leftoversRecovered);
    stick.plugBackIn();
    waitUntilIdle(library);
    EXPECT_THAT(textsOf(status), IsEmpty());
    // The store that was set aside is back, and neither the copy nor a working folder is left
    // beside it.
    EXPECT_EQ(contentsOf(stick.files()), before);
    EXPECT_EQ(profileFolderURL(mia()), miasFolder);
    expectAllData();
    stick.pull();
}

TEST_F(StorageMigration, TheStartThatBringsBackAStoreThatAKilledMoveHadSetAsideOpensIt)
{
    move(Kind::profiles(), target);
    library.reloadProfileIndex();
    // Puts Ben outside the store, so that gathering all has work to do while source and
    // destination are the same store.
    move(only(ben()), drive);
    // Gathering all again in the same store, killed once that store is set aside.
    ASSERT_TRUE(killMove(Kind::profiles(), target, [&] { return !itemExists(profilesRootURL(target)); }));

    LibraryModel restarted;
    waitUntilIdle(restarted);
    // The profile index was in the folder that had been set aside. It opens only if the start
    // brings the store back before loading the profiles.
    EXPECT_EQ(restarted.profileStorageError(), std::nullopt);
    EXPECT_EQ(restarted.profiles().size(), 2u);
    EXPECT_EQ(restarted.rootURL(), profileContentURL(mia()));
}

TEST_F(StorageMigration, AKillWhileTheNextStartTakesAPlacedCopyAwayLeavesAllAsItWas)
{
    move(only(ben()), target);
    const TreeContents files = contentsOf(scratch());
    ASSERT_TRUE(killMove(Kind::profiles(), target, [&] { return isPlaced(Kind::profiles(), target); }));
    // Killed again once the start has removed Ben's folder from the copy; the other one is his own.
    const QRegularExpression bensContents(uuidText(ben().id) + "/Card Contents/$");
    const auto folders = [&] { return treeOf(target).filter(bensContents).size(); };
    // One is in the copy that has taken its place, the other in the store that was set aside. The
    // fall from 2 to 1 then shows that removing the copy has begun.
    ASSERT_EQ(folders(), 2);
    ASSERT_TRUE(killedOnceFarEnough(
        [] {
            LibraryModel restarted;
            waitUntilIdle(restarted);
        },
        [&] { return folders() == 1; }))
        << "the start did not take the copy away";

    LibraryModel restarted;
    const QSignalSpy status(&restarted, &LibraryModel::leftoversRecovered);
    waitUntilIdle(restarted);
    EXPECT_THAT(textsOf(status), IsEmpty());
    // The second start has to finish a clean-up that was itself cut off, with just one of Ben's
    // folders left to tell it which one is his.
    EXPECT_EQ(contentsOf(scratch()), files);
    EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
    expectAllData();
}

TEST_F(StorageMigration, ADriveThatComesBackAfterAKillBetweenTheTwoRenamesGetsBackWhatWasSetAside)
{
    move(only(ben()), target);
    const TreeContents files = contentsOf(scratch());
    ASSERT_TRUE(
        killMove(Kind::profiles(), target, [&] { return !treeOf(target).filter("-previous-").isEmpty(); }));

    // As at the mount of the drive, where no start has looked.
    EXPECT_EQ(settleRecordedMoveCopies(loadProfiles()), std::nullopt);
    EXPECT_EQ(contentsOf(scratch()), files);
    EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
}

TEST_F(StorageMigration, AMoveKilledOnceItsCopyIsInUseTrashesWhatItSetAside)
{
    // The inner lambda copies the base, as the parameter is gone by the time the predicate runs.
    const auto isSwitchedTo = [&](const Path &base) {
        return [base] { return profileStorageBaseURL() == base; };
    };
    // In the common store the copy of all profiles is in use once it has taken its place.
    const auto isInPlace = [&] {
        // The setting stays empty when all are gathered in the common store, so it cannot show the
        // switch. The sign is an old store set aside with no working copy left beside it.
        const QStringList left = treeOf(applicationSupportFolder());
        return !left.filter(".brumelo-profiles-previous-").isEmpty()
               && left.filter(".brumelo-profiles-migration-").isEmpty();
    };
    // The original is worked out when the list is built, before any kill, and so names the place
    // from which the data was moved.
    struct Case
    {
        const char *name;
        std::function<void()> before;
        std::optional<Path> base;
        std::function<bool()> isFarEnough;
        Path original;
    };
    // Ben lies on his drive, outside the store in which the first gathers all.
    const std::vector<Case> cases{
        {"in their present store", {}, std::nullopt, isInPlace, profileFolderURL(ben())},
        {"into the folder where one of them lies",
         [&] {
             // As the start after the first kill found them.
             library.reloadProfileIndex();
             move(only(ben()), target);
         },
         target, isSwitchedTo(target), profilesRootURL({})},
    };
    for (const Case &move : cases) {
        SCOPED_TRACE(move.name);
        if (move.before)
            move.before();
        ASSERT_TRUE(killMove(Kind::profiles(), move.base, move.isFarEnough));

        const LibraryProfiles profiles = profilesAfterAQuietStart();
        ASSERT_EQ(profiles.size(), 2u);
        for (const LibraryProfile &profile : profiles) {
            // The new store is in use, so the start must carry the move through and not undo it.
            EXPECT_EQ(profileFolderURL(profile).parent_path(), profilesRootURL(move.base));
            EXPECT_EQ(readFile(profileContentURL(profile) / "01/note"), profile.name.toUtf8());
        }
        for (const Path &folder : {scratch(), applicationSupportFolder()})
            EXPECT_THAT(treeOf(folder).filter(".brumelo-"), IsEmpty()) << folder;
        // The former store goes to the Trash as one folder, under its working name.
        EXPECT_THAT(
            treeOf(trashedFiles()).filter(QRegularExpression("^\\.brumelo-profiles-previous-[^/]*/$")),
            testing::SizeIs(1));
        // As the move would have put them, the originals that lay elsewhere.
        EXPECT_FALSE(itemExists(move.original));
        EXPECT_TRUE(itemExists(trashedFiles() / fileName(move.original)));
        EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
        // Emptied so that the next case again finds exactly one former store.
        removeItem(trashedFiles());
    }
}

TEST_F(StorageMigration, AProfileMoveKilledOnceItsRecordPointsAtTheCopyTrashesTheFormerFolder)
{
    const Path former = profileFolderURL(mia());
    // Index 1 is Mia. Her move counts from the moment the stored index names a base of her own,
    // and a kill after that must not bring the former folder back.
    ASSERT_TRUE(
        killMove(only(mia()), target, [] { return loadProfiles().at(1).customStorageBasePath.has_value(); }));

    const LibraryProfiles profiles = profilesAfterAQuietStart();
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profileFolderURL(profiles.at(1)), profilesRootURL(target) / uuidText(mia().id));
    EXPECT_EQ(readFile(profileContentURL(profiles.at(1)) / "01/note"), "Mia");
    EXPECT_FALSE(itemExists(former));
    EXPECT_TRUE(itemExists(trashedFiles() / fileName(former)));
    EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
}

TEST_F(StorageMigration, AMoveKilledOnceTheSettingHasSwitchedKeepsTheNewStore)
{
    const Path bensFolder = profileFolderURL(ben());
    // The saved setting divides the two outcomes: a kill before it is undone, a kill after it
    // keeps the new store and discards the originals.
    ASSERT_TRUE(killMove(Kind::profiles(), target, [&] { return profileStorageBaseURL() == target; }));

    const LibraryProfiles profiles = profilesAfterAQuietStart();
    ASSERT_EQ(profiles.size(), 2u);
    for (const LibraryProfile &profile : profiles) {
        EXPECT_TRUE(isWithin(profileContentURL(profile), target)) << profile.name.toStdString();
        EXPECT_EQ(readFile(profileContentURL(profile) / "01/note"), profile.name.toUtf8());
    }
    // Ben's folder lay outside the common store, so it has to be discarded separately.
    for (const Path &original : {profilesRootURL({}), bensFolder})
        EXPECT_TRUE(itemExists(trashedFiles() / fileName(original)) && !itemExists(original)) << original;
}

TEST_F(StorageMigration, NothingGoesToAGoneDestination)
{
    enum class Moment { afterTheChoice, whileWaiting, whileCopying, atTheSwitch, afterTheSwitch };
    for (const Kind &kind : allKinds()) {
        SCOPED_TRACE(kind.title().toStdString());
        // Unplugged after the choice, while the move waits for its turn, while it copies, as its copy
        // takes its place there, and right after that.
        for (const auto moment : {Moment::afterTheChoice, Moment::whileWaiting, Moment::whileCopying,
                                  Moment::atTheSwitch, Moment::afterTheSwitch}) {
            CardOnItsOwnDisk stick;
            const auto chosen = ChosenFolder::at(stick.mountPoint());
            ASSERT_NO_THROW(await(prepareStorageMigration(library, kind, chosen)));
            // The turn is taken for one moment only. In the others the optional is empty, and
            // resetting it later does nothing.
            auto turn =
                moment == Moment::whileWaiting ? std::optional(await(library.queue().enter())) : std::nullopt;
            if (moment == Moment::afterTheChoice)
                stick.pull();
            bool isPulled = false;
            bool isFlushed = false;
            // Each moment has its own sign. Copying shows in a path directly below a working
            // folder, the switch in a migration folder that already holds a note, which its first
            // creation does not. Setting isPulled in the argument limits it to one pull.
            const FailingFileSystem pulling([&](const Path &path) {
                // As a folder below a working folder is made there.
                if (moment == Moment::whileCopying && !isPulled && isWithin(path, stick.mountPoint())
                    && fileName(path.parent_path()).startsWith(".brumelo-"))
                    stick.pull(isPulled = true);
                // As the whole copy is about to take its place.
                if (moment == Moment::atTheSwitch && !isPulled && isWithin(path, stick.mountPoint())
                    && fileName(path).contains("-migration-") && isDirectory(path)
                    && !treeOf(path).filter("note").isEmpty())
                    stick.pull(isPulled = true);
                // At the step after the flush of the copy's new name, such as the setting's.
                if (moment == Moment::afterTheSwitch && !isPulled && isFlushed)
                    stick.pull(isPulled = true);
                // Updated after the test above, so the pull comes at the step following the flush
                // and not during it.
                isFlushed = isFlushed || (path.empty() && isPlaced(kind, stick.files()));
                return 0;
            });
            auto moving = migrateStorage(library, kind, chosen);
            if (moment == Moment::whileWaiting)
                stick.pull();
            turn.reset();

            // Before the first write the destination is just unavailable. Later it is lost, and
            // the message names the mount point, as something may be left on the drive.
            const bool hasWritten = moment != Moment::afterTheChoice && moment != Moment::whileWaiting;
            EXPECT_EQ(failureOf(std::move(moving)),
                      hasWritten
                          ? textOf(LibraryError::storageMigrationDestinationLost, toText(stick.mountPoint()))
                          : textOf(LibraryError::storageMigrationDestinationUnavailable));
            // After the pull the mount point is an ordinary folder on the system's disk, and
            // nothing may be written there in the drive's place.
            EXPECT_THAT(treeOf(stick.mountPoint()), IsEmpty());
            expectNothingMoved();

            // Another stick of the same make holds, where the pulled one had the copy, what may be a
            // family's only other store: it stays as it is.
            const QStringList left = treeOf(stick.files());
            // The files are the same and only the volume's identifier differs, so cleaning up by
            // path alone would delete them.
            stick.plugInAnother("5E21-77C0");
            waitUntilIdle(library);
            EXPECT_EQ(treeOf(stick.files()), left);
            stick.pull();

            // What the move left on the drive goes when it is back.
            stick.plugBackIn();
            waitUntilIdle(library);
            // With the right drive back, neither a copied note nor a working folder may remain on
            // it.
            EXPECT_THAT(treeOf(stick.files()).filter("note"), IsEmpty());
            EXPECT_THAT(treeOf(stick.files()).filter(".brumelo-"), IsEmpty());
            expectAllData();
            stick.pull();
            removeItem(stick.mountPoint());
        }
    }
}

TEST_F(StorageMigration, AFolderThatHoldsAnotherStoreStays)
{
    const QString refusal = textOf(LibraryError::invalidProfileStorageDestination);
    // Ben's store now lies inside Mia's archive, so moving the archives or Mia's folder would
    // carry him along while his stored place stayed the same.
    move(only(ben()), archiveURL(mia(), std::nullopt));
    expectRefusal(Kind::unassigned(), target, refusal);
    expectRefusal(only(mia()), target, refusal);

    move(only(ben()), drive);
    // The reverse case: the archives lie in Ben's contents, so neither he nor all profiles
    // together may move.
    move(Kind::unassigned(), profileContentURL(ben()));
    expectRefusal(only(ben()), target, refusal);
    expectRefusal(Kind::profiles(), target, refusal);
    expectAllData();
}

} // namespace
} // namespace brumelo::test
