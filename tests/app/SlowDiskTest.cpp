/*
 * Holds the file system at a chosen moment, so that the tests can look at the window while an
 * operation is still running and again after its end. HeldFlushes takes a predicate that picks the
 * path to stop at. A test arms it, starts the operation, waits for isHolding, checks the progress
 * text, then calls release and waits for the end. The order matters: a wait for the end before the
 * release could not succeed. The sync test needs no held disk, because there an object's lifetime
 * keeps the work going.
 */
#include "library/CardLayout.h"
#include "library/profiles/MoveCopies.h"
#include "support/app/RunningApp.h"
#include "support/platform/FailingFileSystem.h"
#include "support/platform/SimulatedVolumes.h"

#include <QComboBox>
#include <QTableView>

namespace brumelo::test {
namespace {

/// A track that leaves such a working folder stands in its place, which is not yet on the medium.
bool leavesRenumbering(const Path &renamed)
{
    // Both conditions are needed: a track at its usual place, such as 01/001.mp3, fails the first
    // one because its parent is 01, and other files in the working folder fail the second.
    return fileName(renamed.parent_path()).startsWith(".brumelo-renumber-")
           && isTrackFileName(fileName(renamed));
}

class SlowDisk : public testing::Test
{
protected:
    // Runs before the test body, so the onboarding counts as done when an app starts and its sheet
    // does not cover the window.
    SlowDisk() { Setting<bool>{"onboarding.completed.v1"}.set(true); }
};

TEST_F(SlowDisk, TheWindowAnswersAndSaysWhatItWaitsFor)
{
    Path folder;
    {
        // Sets up a profile with two tracks and ends again, so that the recovery belongs to the
        // start of another app.
        RunningApp first;
        openProfile(first.library, {{1, {"Kapitel 1", "Kapitel 2"}}});
        folder = *first.library.rootURL() / "01";
    }
    // What a crash left, which the first scan brings back.
    makeTaggedMP3(folder / ".brumelo-renumber-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6/001.mp3",
                  {.title = "Kapitel 3"});
    // Armed before the library exists, so the first scan already runs into it. The models are
    // built by hand below for the same reason. The pointer allows a second hold later in the test.
    auto slowDisk = std::make_unique<HeldFlushes>(leavesRenumbering);
    LibraryModel library;
    CardModel cards{hostSmartCards(), scratch("dev")};
    AppModel app{library, cards};
    ContentView window{app};
    show(window);
    ASSERT_TRUE(waitUntil([&] { return slowDisk->isHolding(); }));
    EXPECT_TRUE(waitForText(&window, "Stelle unterbrochene Vorgänge wieder her…"));
    EXPECT_TRUE(waitUntil([&] { return app.status() == "Stelle unterbrochene Vorgänge wieder her…"; }))
        << app.status().toStdString();
    snapshot(&window, "window-recovering");
    // Changing sections while the disk is held shows that the window does not wait for it.
    click(&window, "Einstellungen");
    EXPECT_TRUE(waitUntil([&] { return findButton(&window, "Auf Updates prüfen"); }));
    click(&window, "SD-Karte");
    slowDisk->release();
    waitUntilIdle(library);
    EXPECT_THAT(app.status(), HasText("1 Track aus einem unterbrochenen Vorgang"));
    // The recovered track comes after the two that were already there.
    EXPECT_THAT(titlesIn(folder), testing::ElementsAre("Kapitel 1", "Kapitel 2", "Kapitel 3"));

    // Destroyed on its own first: a plain assignment would build the new holder while the old one
    // still stands.
    slowDisk.reset();
    slowDisk = std::make_unique<HeldFlushes>(leavesRenumbering);
    // Row 2 is the recovered Kapitel 3. One step up gives the order 1, 3, 2 that is checked at the
    // end.
    find<QTableView>(&window)->selectRow(2);
    click(&window, "Nach oben");
    ASSERT_TRUE(waitUntil([&] { return slowDisk->isHolding(); }));
    EXPECT_TRUE(waitForText(&window, "Ändere die Reihenfolge in Ordner 01…"));
    snapshot(&window, "window-reordering");
    slowDisk->release();
    waitUntilIdle(library);
    // The text about the reordering was a passing one; afterwards the report of the recovery
    // stands in the status line again.
    EXPECT_THAT(app.status(), HasText("1 Track aus einem unterbrochenen Vorgang"));
    EXPECT_THAT(titlesIn(folder), testing::ElementsAre("Kapitel 1", "Kapitel 3", "Kapitel 2"));
}

TEST_F(SlowDisk, SaysThatTheAppClosesOnceTheCommandHasEnded)
{
    RunningApp running;
    openProfile(running.library, {{1, {"Kapitel 1", "Kapitel 2"}}});
    // Created after the profile is open, so only the reordering is held and not the preparation.
    HeldFlushes slowDisk(leavesRenumbering);
    find<QTableView>(&running.window)->selectRow(0);
    click(&running.window, "Nach unten");
    ASSERT_TRUE(waitUntil([&] { return slowDisk.isHolding(); }));
    EXPECT_TRUE(waitForText(&running.window, "Ändere die Reihenfolge in Ordner 01…"));

    // The close is refused but remembered: the test never asks a second time, and the window still
    // vanishes after the release.
    EXPECT_FALSE(running.window.close());
    EXPECT_TRUE(waitForText(&running.window, "Die App wird beendet, sobald die laufenden Vorgänge"));
    EXPECT_THAT(running.app.status(), HasText("Die App wird beendet"));
    snapshot(&running.window, "window-closing-while-reordering");
    slowDisk.release();
    EXPECT_TRUE(waitUntil([&] { return !running.window.isVisible(); }));
}

TEST_F(SlowDisk, NamesTheDeletionOfAProfileUntilItIsInTheTrash)
{
    RunningApp running;
    const LibraryProfile profile = openProfile(running.library, {{1, {"Kapitel 1"}}});
    // The profile's folder is named after its id, in capitals and without braces. This is how the
    // predicate recognises the folder when it is moved away.
    const QString folderName = profile.id.toString(QUuid::WithoutBraces).toUpper();
    HeldFlushes slowDisk([&](const Path &renamed) { return fileName(renamed) == folderName; });
    auto deleting = running.library.deleteProfile(profile.id);
    ASSERT_TRUE(waitUntil([&] { return slowDisk.isHolding(); }));
    EXPECT_TRUE(waitForText(&running.window, "Lösche das lokale Profil „Kinderzimmer“…"));
    snapshot(&running.window, "window-deleting-profile");

    slowDisk.release();
    waitUntilIdle(running.library);
    EXPECT_THAT(running.library.profiles(), testing::IsEmpty());
    // Progress texts end in an ellipsis, so a status without one says that no work is being named
    // any more.
    EXPECT_FALSE(running.app.status().endsWith("…")) << running.app.status().toStdString();
}

TEST_F(SlowDisk, NamesASyncAndAMoveOfTheStorageWhileTheyRun)
{
    RunningApp running;
    openProfile(running.library, {{1, {"Kapitel 1"}}});
    const auto status = [&] { return running.app.status(); };
    {
        // The sync lasts as long as this object. The closing brace ends it, and the progress text
        // has to go with it.
        const auto syncing = running.library.beginSync("Vergleiche lokale Bibliothek und SD-Karte…");
        EXPECT_TRUE(waitForText(&running.window, "Vergleiche lokale Bibliothek und SD-Karte…"));
        // The reporter replaces the opening text while the same sync goes on.
        running.library.syncProgressReporter()("Kopiere 3 Dateien…");
        EXPECT_TRUE(waitUntil([&] { return status() == "Kopiere 3 Dateien…"; })) << status().toStdString();
    }
    EXPECT_TRUE(waitUntil([&] { return !status().endsWith("…"); })) << status().toStdString();
}

TEST_F(SlowDisk, NamesTheRemovalOfWhatAKilledMoveLeftOnADriveThatComesBack)
{
    RunningApp running;
    openProfile(running.library, {{1, {"Kapitel 1"}}});
    const Path drive = scratch("drive");
    const Path copy = drive / ".brumelo-profiles-migration-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    makeFile(copy / "profiles.json");
    // The copy is recorded together with the folder it lies in. The record is what marks it as
    // left over from a move.
    recordMoveCopy(copy, ChosenFolder::at(drive));
    // Matches every path inside the copy, so the removal stops at whichever one it reaches first.
    HeldFlushes slowDisk([&](const Path &path) { return isWithin(path, copy); });
    // The arrival of a volume sets the removal off, even though the recorded copy lies in another
    // folder.
    volumes().mountCard("STICK");
    ASSERT_TRUE(waitUntil([&] { return slowDisk.isHolding(); }));
    EXPECT_TRUE(waitForText(&running.window, "Räume Kopien abgebrochener Umzüge auf…"));
    EXPECT_EQ(running.app.status(), "Räume Kopien abgebrochener Umzüge auf…");
    snapshot(&running.window, "window-removing-move-copies");
    slowDisk.release();
    waitUntilIdle(running.library);
    EXPECT_FALSE(itemExists(copy));
    EXPECT_FALSE(running.app.status().endsWith("…")) << running.app.status().toStdString();
}

} // namespace
} // namespace brumelo::test
