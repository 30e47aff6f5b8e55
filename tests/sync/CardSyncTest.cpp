/*
 * Runs previews, syncs and recoveries between a profile in the library and a simulated card. A
 * preview is a plan that is handed on to applySync or recoverMissingLocalFiles, and many tests
 * change the card or the storage between the two to see the stale plan refused. Results are read
 * from the trees on disk, the stored profile index and the text of the error. Scans run on their
 * own, so a test awaits scanFinished before it relies on the library's folders.
 */
#include "sync/card/CardSync.h"

#include "SyncFixtures.h"
#include "library/LibraryModel.h"
#include "library/profiles/ProfileStore.h"
#include "library/volumes/VolumeDiscovery.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/SimulatedVolumes.h"
#include "support/sync/AfterEachCopy.h"

namespace brumelo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An unbound profile with two tracks, and an empty card.
class CardSync : public testing::Test
{
protected:
    CardSync()
    {
        await(library.createProfile("Mia"));
        await(library.scanFinished());
        // Written after the awaited scan. Previews list these files all the same, but the
        // library's own folder list needs a reload to be sure of them.
        makeTaggedMP3(content() / "01/001.mp3");
        makeTaggedMP3(content() / "01/002.mp3");
    }

    ~CardSync() override
    {
        // Checked after each test, so refused, stopped and failed syncs too must give up the busy
        // state and clear their progress text.
        EXPECT_FALSE(library.isSyncing());
        EXPECT_EQ(library.syncProgress(), "");
    }

    LibraryProfile profile() const { return library.activeProfile().value(); }
    Path content() const { return profileContentURL(profile()); }
    // The value() call throws once no volume is mounted there, so a test that pulls the card has
    // to take its volume beforehand.
    BrumeloMountedVolume volume() const { return makeMountedVolume(volumes().volumeAt(card).value()); }
    LibrarySyncPreview preview() { return await(previewSync(library, profile().id, volume())); }

    const Path card = volumes().mountCard("BRUMELO", "AAAA-0001");
    LibraryModel library;
};

TEST_F(CardSync, RoundTripFromACardAndBack)
{
    // The cover makes this file differ from what a sync would write. The other files get 2, 3 and
    // 4 lengths of silence, so that no two have the same audio.
    makeTaggedMP3(card / "03/001.mp3", {}, coverImage());
    makeFile(card / "03/002.mp3", taggedMP3({}, {}, silentAudio().repeated(2)));
    makeFile(card / "04/001.mp3", taggedMP3({}, {}, silentAudio().repeated(3)));
    await(library.createProfile("Von der Karte", card));
    await(library.scanFinished());
    await(library.deleteFolder(4));
    await(library.scanFinished());
    makeFile(card / "05/001.mp3", taggedMP3({}, {}, silentAudio().repeated(4)));

    const auto first = preview();
    EXPECT_FALSE(first.requiresBinding || first.requiresRebinding);
    // "~" marks a file to be rewritten on the card and "-" one to be removed from it. Folder 04
    // was deleted locally and 05 was added on the card alone, so both would go.
    EXPECT_THAT(summaryOf(first.changes),
                ElementsAre("~03/001.mp3", "-04/", "-04/001.mp3", "-05/", "-05/001.mp3"));

    // The two are 04/001.mp3 and 05/001.mp3, which the card alone still holds. Together with 03
    // that makes three folders.
    EXPECT_EQ(await(recoverMissingLocalFiles(library, first)), 2);
    await(library.scanFinished());
    EXPECT_EQ(library.folders().size(), 3);
    await(library.deleteFolder(4));
    await(applySync(library, preview()));

    EXPECT_THAT(treeOf(card), ElementsAre("03/", "03/001.mp3", "03/002.mp3", "05/", "05/001.mp3"));
    // APIC is the ID3 frame for pictures: the cover is dropped on the way to the card.
    EXPECT_FALSE(readFile(card / "03/001.mp3").contains("APIC"));
    EXPECT_THAT(preview().changes, IsEmpty());
}

TEST_F(CardSync, NoWorkingItemGoesOntoTheCardAndASyncsLeftoversGo)
{
    const QString uuid = "-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    makeTaggedMP3(content() / QString("01/.brumelo-renumber" + uuid + "/001.mp3"));
    makeFile(content() / QString("01/.brumelo-write" + uuid + ".tmp"), "unfinished");
    makeFile(card / QString("01/.brumelo-sync" + uuid + ".tmp"), "cut short");

    // A user's file of such a name is no leftover.
    makeFile(card / "01/.brumelo-sync-Notizen.txt");

    const auto first = preview();
    EXPECT_THAT(summaryOf(first.changes), ElementsAre("+01/001.mp3", "+01/002.mp3", "+advert/", "+mp3/",
                                                      "-01/.brumelo-sync-Notizen.txt"));
    // A cut-off temporary file is listed apart from the changes and is not counted as a card-only
    // file, so recovery does not bring it into the profile.
    EXPECT_THAT(first.leftovers, ElementsAre(QString("01/.brumelo-sync" + uuid + ".tmp")));
    EXPECT_EQ(first.cardOnlyFileCount(), 1);
    EXPECT_EQ(await(recoverMissingLocalFiles(library, first)), 1);
    // Takes the recovered file away again, so that the profile is as it was when the plan was made
    // and the plan still removes the file from the card.
    removeItem(content() / "01/.brumelo-sync-Notizen.txt");
    await(applySync(library, first));
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "advert/", "mp3/"));
}

TEST_F(CardSync, BindsAndRebindsOnlyAsPreviewed)
{
    // Reads the stored index rather than the library's memory, so it shows what was really saved.
    const auto storedBinding = [] { return loadProfiles().front().boundVolumeUUID; };
    const auto whileUnbound = preview();
    EXPECT_TRUE(whileUnbound.requiresBinding);

    volumes().mountCard("BRUMELO", "BBBB-0002");
    await(applySync(library, preview()));
    EXPECT_EQ(storedBinding(), "BBBB-0002");

    // A card without an identifier can be synced, but it gives nothing to bind to, so the earlier
    // binding stays.
    volumes().mountCard("BRUMELO", std::nullopt);
    EXPECT_TRUE(preview().requiresBinding);
    await(applySync(library, preview()));
    EXPECT_EQ(storedBinding(), "BBBB-0002");

    volumes().mountCard("BRUMELO", "AAAA-0001");
    // The old plan matches this card, yet it promised a first binding. By now the profile is bound
    // to BBBB-0002, and replacing that needs a preview that says so.
    EXPECT_EQ(failureOf(applySync(library, whileUnbound)),
              textOf(LibraryError::profileBoundToDifferentVolume));
    EXPECT_TRUE(preview().requiresRebinding);
    await(applySync(library, preview()));
    EXPECT_EQ(storedBinding(), "AAAA-0001");
}

TEST_F(CardSync, ABindingThatCannotBeSavedStopsTheSyncAndIsTriedAgain)
{
    const Path index = profilesRootURL({}) / "profiles.json";
    removeItem(index);
    // A folder with content now has the index's name, so no file can be written or renamed to it.
    makeFile(index / "in the way");

    EXPECT_THROW(await(applySync(library, preview())), FileError);
    EXPECT_EQ(profile().boundVolumeUUID, std::nullopt);
    // The empty card shows that the binding is saved before the first file is copied.
    EXPECT_THAT(treeOf(card), IsEmpty());

    removeItem(index);
    await(applySync(library, preview()));
    EXPECT_EQ(loadProfiles().front().boundVolumeUUID, "AAAA-0001");
}

TEST_F(CardSync, ASwappedOrPulledCardIsLeftAlone)
{
    makeFile(card / "09/001.mp3");
    const auto planned = preview();
    // Taken while the card is still mounted, as volume() could not be called after the pull.
    const auto previewed = volume();

    volumes().mountCard("BRUMELO", "BBBB-0002");
    // The profile is unbound, so only the plan itself can tell that the card is another one.
    EXPECT_EQ(failureOf(applySync(library, planned)), textOf(LibraryError::syncTargetChanged));
    EXPECT_EQ(failureOf(recoverMissingLocalFiles(library, planned)), textOf(LibraryError::syncTargetChanged));

    volumes().unmount(card);
    EXPECT_EQ(failureOf(applySync(library, planned)), textOf(LibraryError::invalidSyncTarget));
    EXPECT_EQ(failureOf(recoverMissingLocalFiles(library, planned)), textOf(LibraryError::invalidSyncTarget));
    EXPECT_EQ(failureOf(previewSync(library, profile().id, previewed)),
              textOf(LibraryError::invalidSyncTarget));

    // The plan would have removed this file from the card, and recovery would have added it to the
    // profile. Neither may happen.
    EXPECT_THAT(treeOf(card), ElementsAre("09/", "09/001.mp3"));
    EXPECT_FALSE(itemExists(content() / "09"));
    EXPECT_EQ(profile().boundVolumeUUID, std::nullopt);
}

TEST_F(CardSync, ARecoveryFromACardSwappedInTheSameReaderAddsNothing)
{
    // The other card has the same files, or lacks the second one.
    for (const bool lacksAFile : {false, true}) {
        makeFile(card / "08/001.mp3");
        makeFile(card / "08/002.mp3");
        // Gives the card back its first identifier, which the previous round replaced.
        volumes().mountCard("BRUMELO", "AAAA-0001");
        const auto planned = preview();
        const AfterEachCopy swap([&](const Path &) {
            volumes().mountCard("BRUMELO", "BBBB-0002");
            if (lacksAFile)
                removeQuietly(card / "08/002.mp3");
        });

        // By the time of the swap one file has been copied. In the second round the next source is
        // missing too, and the error must still name the swap.
        EXPECT_EQ(failureOf(recoverMissingLocalFiles(library, planned)),
                  textOf(LibraryError::syncTargetChanged));
        EXPECT_THAT(treeOf(content()), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "advert/", "mp3/"));
    }
}

TEST_F(CardSync, ARecoveryNeverWritesBelowTheMountPointOfAProfilesDrive)
{
    const Path drive = scratch("Profile");
    createDirectory(drive);
    await(library.createProfile("Ben", {}, ChosenFolder::at(drive)));
    makeFile(card / "08/001.mp3");
    const auto planned = preview();
    moveItem(drive, scratch("unplugged"));
    // An empty folder where the drive was, like a mount point after unplugging. Its mere existence
    // must not pass for the profile's storage.
    createDirectory(drive);

    EXPECT_EQ(failureOf(recoverMissingLocalFiles(library, planned)),
              textOf(LibraryError::profileStorageUnavailable));
    EXPECT_THAT(treeOf(drive), IsEmpty());
}

TEST_F(CardSync, AVolumeThatStoresTheArchiveOrAnotherProfileIsNoTarget)
{
    // Made while the card is still a valid target, so that applySync has to refuse on its own.
    const auto planned = preview();
    const auto expectRefusal = [&] {
        const QString refusal = textOf(LibraryError::invalidSyncTarget);
        EXPECT_EQ(failureOf(previewSync(library, planned.profileID, volume())), refusal);
        EXPECT_EQ(failureOf(applySync(library, planned)), refusal);
    };

    setUnassignedStorageBaseURL(card);
    expectRefusal();

    // Cleared first, so that the second refusal can come only from Ben's storage.
    setUnassignedStorageBaseURL(std::nullopt);
    await(library.createProfile("Ben", {}, ChosenFolder::at(card)));
    expectRefusal();
}

TEST_F(CardSync, ACardPulledMidwayIsNoSuccess)
{
    const auto planned = preview();
    // Unmounting leaves the folder and its files in place, so copying alone need not fail. The
    // missing volume has to be noticed.
    const AfterEachCopy pull([&](const Path &) { volumes().unmount(card); });
    EXPECT_EQ(failureOf(applySync(library, planned)), textOf(LibraryError::invalidSyncTarget));
}

TEST_F(CardSync, AStopLeavesWholeFilesAndTheRestForTheNextPreview)
{
    const auto planned = preview();
    std::stop_source stop;
    const AfterEachCopy cancel([&](const Path &) { stop.request_stop(); });

    EXPECT_THROW(await(applySync(library, planned, stop.get_token())), Cancelled);

    // The first file was finished and now counts as equal, so only the second is left to copy.
    EXPECT_THAT(summaryOf(preview().changes), ElementsAre("+01/002.mp3"));
}

TEST_F(CardSync, WhileASyncRunsRecoveryIsRefusedAndOtherChangesWait)
{
    // Lets the library take in folder 1, which was written after its last awaited scan, before it
    // is asked to delete it.
    library.reload();
    await(library.scanFinished());
    const auto planned = preview();

    // The sync is under way before it is awaited, as the busy state below shows. The deletion
    // asked for now has to wait, so both files still reach the card.
    Task<> sync = applySync(library, planned);
    Task<> deletion = library.deleteFolder(1);
    EXPECT_TRUE(library.isSyncing());
    EXPECT_EQ(failureOf(recoverMissingLocalFiles(library, planned)),
              textOf(LibraryError::profileStorageBusy));
    await(std::move(sync));
    await(std::move(deletion));

    EXPECT_THAT(treeOf(card / "01"), ElementsAre("001.mp3", "002.mp3"));
}

} // namespace
} // namespace brumelo::test
