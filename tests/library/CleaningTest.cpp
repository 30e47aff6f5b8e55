/*
 * Runs the cleaning and ejecting of a card on test folders and simulated volumes, then compares
 * the reported results with what is left on disk. The cleaning tests put foreign entries beside a
 * card's own, ask computeCleanPreview what would go and let cleanCard remove it; some clean
 * without asking first. FailingFileSystem hands the path of a file operation to a callback, which
 * returns an errno value to make it fail or zero to let it pass. The last tests show what
 * ejectCard closes and what it leaves open.
 */
#include "LibraryTest.h"
#include "platform/host/Locations.h"
#include "support/platform/FailingFileSystem.h"

#include <QSignalSpy>

#include <fstream>

namespace brumelo::test {
namespace {

using Cleaning = LibraryTest;

TEST_F(Cleaning, RemovesWhatIsForeignAndClosesGaps)
{
    const Path card = openCard(library, {{1, {"A"}}});
    // In upper case the folder is recognised only if case is ignored. It has to stay, with
    // notes.txt in it.
    moveItem(card / "mp3", card / "MP3");
    // The folder "7" goes because it has one digit, while "07" stays although it is a file.
    for (const char *name :
         {".Spotlight-V100/x", ".fseventsd/x", ".brumelo-manager.json", "07", "7/001.mp3", "Thumbs.db",
          "MP3/notes.txt", "01/003.MP3", "01/._001.mp3", "01/extras/x", "01/.brumelo-renumber-1/001.mp3"})
        makeFile(card / name);

    const CleanPreview preview = run(library.computeCleanPreview());
    EXPECT_THAT(preview.rootItems, ElementsAre(".Spotlight-V100", ".fseventsd", "7", "Thumbs.db"));
    EXPECT_THAT(preview.malformedFiles, ElementsAre("._001.mp3", "extras"));
    // The library holds on to the preview until a cleaning run drops it.
    EXPECT_EQ(library.cleanPreview(), preview);

    const CleanCardResult result = run(library.cleanCard());
    EXPECT_TRUE(result.isComplete());
    // Four root items and two entries of folder 01 make six. Renaming 003.MP3 to 002.mp3, which
    // closes the gap, is no deletion.
    EXPECT_EQ(result.deletedCount(), 6);
    // Results have an order of their own: the preview lists .fseventsd second, but its result
    // comes last.
    EXPECT_EQ(result.items.back().url, card / ".fseventsd");
    EXPECT_THAT(result.systemFoldersMayReappear, ElementsAre(".Spotlight-V100", ".fseventsd"));
    EXPECT_FALSE(library.cleanPreview());
    EXPECT_THAT(treeOf(card),
                ElementsAre(".brumelo-manager.json", "01/", "01/.brumelo-renumber-1/",
                            "01/.brumelo-renumber-1/001.mp3", "01/001.mp3", "01/002.mp3", "07", "MP3/",
                            "MP3/0001.mp3", "MP3/notes.txt", "advert/", "advert/0001.mp3"));

    // A link that leads nowhere is there all the same.
    std::filesystem::create_symlink("nowhere", (card / ".fseventsd").native());
    // The first run dropped the preview, so this one also shows that cleaning works without it.
    EXPECT_TRUE(run(library.cleanCard()).isComplete());
    EXPECT_FALSE(fileInfo(card / ".fseventsd"));
}

TEST_F(Cleaning, FindsEveryFileThatMayHoldMusicInWhatGoes)
{
    const Path card = openCard(library, {{1, {"A"}}});
    // Files recovered by a disk repair, such as FILE0000.CHK or 4711, have lost their real names
    // and are listed without an audio extension. A name that begins with "._" is not, even if it
    // ends in .mp3.
    for (const char *name : {"FOUND.000/FILE0000.CHK", "FSCK0001.REC", "Fotos/bild.jpg", "Fotos/._lied.mp3",
                             "Hörspiele/001.mp3", "Hörspiele/Folge 2/002.MP3", "LOST.DIR/4711", "01/Lied.m4a",
                             "01/extras/lied.mp3", "01/notiz.txt", "01/._001.mp3"})
        makeFile(card / name);
    // Removing a link leaves what it leads to.
    const Path elsewhere = makeFile(scratch("Musik/lied.mp3"));
    std::filesystem::create_symlink(elsewhere.parent_path(), card / "Verknüpfung");
    // This link ends in .mp3 itself, so it would be listed if the name alone decided.
    std::filesystem::create_symlink(elsewhere, card / "Verknüpfung.mp3");

    // Root items come before the contents of numbered folders, so 01/Lied.m4a follows
    // LOST.DIR/4711.
    EXPECT_THAT(run(library.computeCleanPreview()).mayHoldMusic,
                ElementsAre("FOUND.000/FILE0000.CHK", "FSCK0001.REC", "Hörspiele/001.mp3",
                            "Hörspiele/Folge 2/002.MP3", "LOST.DIR/4711", "01/Lied.m4a",
                            "01/extras/lied.mp3"));
}

// The folder that was opened is a link to the card on another drive, as a bookmark of it may be.
TEST_F(Cleaning, NamesTheMusicOfACardOpenedThroughALink)
{
    const CardOnItsOwnDisk card({{1, {"A"}}});
    library.openRoot(card.mountPoint());
    waitUntilIdle(library);
    makeFile(card.files() / "Hörspiele/001.mp3", "Hörspiel");

    // The name is relative to the card, whichever of its two paths was used to reach the file.
    EXPECT_THAT(run(library.computeCleanPreview()).mayHoldMusic, ElementsAre("Hörspiele/001.mp3"));
}

// The run leaves nothing open on the card between two entries.
TEST_F(Cleaning, ACopySwappedInDuringTheRunKeepsWhatTheQuestionDidNotName)
{
    const Path card = openCard(library, {{1, {"A"}}});
    makeFile(card / "Fotos/Urlaub.jpg");
    makeFile(card / "Hörspiele/001.mp3", "Hörspiel");
    ASSERT_THAT(run(library.computeCleanPreview()).mayHoldMusic, ElementsAre("Hörspiele/001.mp3"));
    // Once the photos have gone, the copy for the second box, which has the card's volume UUID, stands
    // in its place, with a second story beside the first.
    const FailingFileSystem swapped([&](const Path &path) {
        // The temporary stream closes at the end of this statement, so the second story is
        // complete before the photo's removal goes on.
        if (fileName(path) == "Urlaub.jpg")
            std::ofstream((card / "Hörspiele/002.mp3").native()) << "Hörspiel der zweiten Box";
        // Nothing is made to fail; the callback only times the swap, after the preview and before
        // Hörspiele is removed.
        return 0;
    });

    const CleanCardResult result = run(library.cleanCard());
    EXPECT_FALSE(result.isComplete());
    EXPECT_THAT(result.items,
                testing::Contains(CleanItemResult{
                    card / "Hörspiele",
                    {CleanItemStatus::failed, LibraryError(LibraryError::cardChanged).message()}}));
    // The folder stays whole: even 001.mp3, which the preview did name, is kept.
    EXPECT_THAT(treeOf(card).filter("Hörspiele/"),
                ElementsAre("Hörspiele/", "Hörspiele/001.mp3", "Hörspiele/002.mp3"));
    EXPECT_FALSE(itemExists(card / "Fotos"));
}

// On a full card either can take a while; the status line names it.
TEST_F(Cleaning, NamesItsCountAndItsRemovalsWhileTheyRun)
{
    const Path card = openCard(library, {{1, {"A"}}});
    makeFile(card / "Thumbs.db");
    QStringList named;
    QObject::connect(&library, &LibraryState::activityChanged, &library, [&] {
        // The signal can also come with an empty text, which would add a blank entry to the list.
        if (!library.activity().isEmpty())
            named << library.activity();
    });

    run(library.computeCleanPreview());
    run(library.cleanCard());

    EXPECT_THAT(named, ElementsAre("Suche fremde Einträge auf der SD-Karte…", "Bereinige die SD-Karte…"));
}

TEST_F(Cleaning, GoesOnAfterFailuresAndAsksTheAdministratorOnlyForSpotlight)
{
    // Folder 01 has no tracks, so the 002.mp3 added below leaves a gap at 001 that cleaning tries
    // to close.
    const Path card = openCard(library, {{1, {}}});
    for (const char *name : {".Spotlight-V100/locked", ".fseventsd/locked", "a/broken", "b", "01/002.mp3"})
        makeFile(card / name);
    const FailingFileSystem failing([](const Path &path) {
        return fileName(path) == "locked"                                  ? EACCES
               : fileName(path) == "broken" || fileName(path) == "002.mp3" ? EIO
                                                                           : 0;
    });

    const CleanCardResult result = run(library.cleanCard());
    // The order is a, b, .Spotlight-V100, .fseventsd. The failed renumbering is no item; it
    // appears in operationErrors.
    ASSERT_EQ(result.items.size(), 4u);
    EXPECT_EQ(result.items[0].status.kind, CleanItemStatus::failed);
    EXPECT_EQ(result.items[1].status.kind, CleanItemStatus::deleted);
    EXPECT_EQ(result.items[2].status.kind, CleanItemStatus::permissionDenied);
    EXPECT_EQ(result.items[3].status.kind, CleanItemStatus::permissionDenied);
    // Both system folders fail with the same EACCES, but only the reason for Spotlight quotes the
    // underlying error.
    EXPECT_THAT(result.items[2].status.reason, HasText(" Ursprünglicher Dateisystemfehler: "));
    EXPECT_THAT(result.items[3].status.reason, testing::Not(HasText("Ursprünglicher")));
    EXPECT_THAT(result.operationErrors,
                ElementsAre(HasText("01: Tracks konnten nicht neu nummeriert werden: ")));
    EXPECT_FALSE(result.isComplete());
}

TEST_F(Cleaning, LeavesACardThatWasSwappedSinceItsEntriesWereCounted)
{
    const Path card = openCard(library, {{1, {"A"}}});
    makeFile(card / "Musik/x");
    EXPECT_THAT(run(library.computeCleanPreview()).rootItems, ElementsAre("Musik"));

    // The folder keeps its path and contents throughout, so the path alone cannot tell the two
    // cards apart.
    volumes().unmount(card);
    makeFile(card / "Fotos/Urlaub.jpg");
    volumes().mountCard("BRUMELO", "0000-0002");
    EXPECT_EQ(failureOf(library.cleanCard()), textOf(LibraryError::cardRemoved));
    EXPECT_TRUE(itemExists(card / "Fotos/Urlaub.jpg"));
    // The refused run also closes the root, so the new card must be opened and counted afresh.
    EXPECT_FALSE(library.rootURL());

    library.openRoot(card);
    EXPECT_THAT(run(library.computeCleanPreview()).rootItems,
                testing::UnorderedElementsAre("Fotos", "Musik"));
    EXPECT_TRUE(run(library.cleanCard()).isComplete());
    EXPECT_FALSE(itemExists(card / "Fotos"));
}

TEST_F(Cleaning, RefusesWhatIsNoCard)
{
    const Path precious = makeFile(scratch("Dokumente/Steuer.pdf"));
    // The home folder gets the layout of a card and, below, a removable volume around it. Even
    // both together must not make it one.
    const Path atHome = makeFile(makeFolders(homeFolder(), {{1, {"A"}}}) / "Brief.txt");
    volumes().mount({.mountPoint = homeFolder().parent_path(), .isRemovable = true});
    for (const Path &folder : {scratch("Dokumente"), homeFolder(), homeFolder().parent_path()}) {
        library.openRoot(folder);
        EXPECT_EQ(failureOf(library.computeCleanPreview()), textOf(LibraryError::noCard));
        // An assertion ends the test here, before a wrongly accepted folder is followed by the
        // next.
        ASSERT_EQ(failureOf(library.cleanCard()), textOf(LibraryError::noCard));
    }
    EXPECT_TRUE(itemExists(precious) && itemExists(atHome));

    // Either sign is enough elsewhere: a mounted card, or an ordinary folder with the numbered
    // layout.
    for (const Path &folder : {volumes().mountCard("LEER"), makeFolders(scratch("Kopie"), {{1, {"A"}}})}) {
        library.openRoot(folder);
        EXPECT_TRUE(run(library.cleanCard()).isComplete());
    }
}

TEST_F(Cleaning, RefusesADriveThatHoldsProfilesOrArchives)
{
    // All three are mounted as cards, so only the profiles or archives on them can cause the
    // refusal.
    const Paths drives{volumes().mountCard("ALLE"), volumes().mountCard("EINES"),
                       volumes().mountCard("ARCHIV")};
    // As a storage move leaves them.
    createDirectory(profilesRootURL(drives[0]));
    createDirectory(archivesRootURL(drives[2]));
    setProfileStorageBaseURL(drives[0]);
    setUnassignedStorageBaseURL(drives[2]);
    createDirectory(drives[1] / "Kinder");
    // This drive is no storage base; a single profile in a chosen subfolder has to be enough.
    run(library.createProfile("Mia", {}, ChosenFolder::at(drives[1] / "Kinder")));
    library.writableArchiveURL();
    for (const Path &drive : drives) {
        library.openRoot(drive);
        EXPECT_EQ(failureOf(library.cleanCard()), textOf(LibraryError::noCard)) << drive;
    }
}

using Ejecting = LibraryTest;

TEST_F(Ejecting, ClosesTheLibraryOnlyWhenTheCardIsOut)
{
    const Path card = openCard(library, {{1, {"A"}}});
    const QSignalSpy announced(&library, &LibraryModel::aboutToEject);
    volumes().beforeEject([] { throw VolumeError("Belegt."); });
    EXPECT_EQ(failureOf(library.ejectCard()), "Belegt.");
    EXPECT_EQ(library.folders().size(), 1u);
    // The signal comes before the attempt, so a failed eject has announced itself too.
    EXPECT_EQ(announced.size(), 1);

    volumes().beforeEject([] {});
    run(library.ejectCard());
    EXPECT_FALSE(library.rootURL() || library.selectedFolder() || library.librarySizeBytes());
    EXPECT_THAT(library.folders(), IsEmpty());
    EXPECT_THAT(library.mountedVolumes(), IsEmpty());
}

TEST_F(Ejecting, LeavesAloneWhatWasOpenedMeanwhile)
{
    const LibraryProfile profile = openProfile(library, {{1, {"A"}}});
    EXPECT_EQ(failureOf(library.ejectCard()), textOf(LibraryError::volumeNotEjectable));

    openCard(library);
    // The task is kept rather than run to its end, so that the profile is selected before the
    // eject finishes.
    auto eject = library.ejectCard();
    library.selectProfile(profile.id);
    run(std::move(eject));
    // Had the finished eject closed whatever was open by then, the profile's track would be gone.
    EXPECT_THAT(titlesOf(library.visibleTracks()), ElementsAre("A"));
}

} // namespace
} // namespace brumelo::test
