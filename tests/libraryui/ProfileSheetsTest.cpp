/*
 * Drives the sheets for creating, renaming, managing, syncing and moving profiles through their
 * widgets, and checks the outcome in the library, the app's status and the files on disk. A test
 * sets up volumes and profiles, presents a sheet over the fixture's window and acts on it by its
 * visible German text. The work that a click starts may end later, so a wait for a text, a status
 * or an error comes before what depends on it. An error that is still pending spoils the next wait
 * for a status, so tests dismiss the errors they provoke.
 */
#include "appmodel/AppModel.h"
#include "libraryui/profiles/LocalProfileCreateView.h"
#include "libraryui/profiles/LocalProfileRenameView.h"
#include "libraryui/profiles/ProfileManagementView.h"
#include "libraryui/profiles/ProfileSyncView.h"
#include "libraryui/profiles/StorageMigrationAssistantView.h"
#include "libraryui/profiles/SyncChangeList.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"
#include "support/widgets/Driving.h"

#include <QPushButton>
#include <QTest>

namespace brumelo::test {
namespace {

using testing::Not;

// The order of the fields matters: app is built from library and cards and so comes after them.
// Destruction runs backwards, so window, which is handed to the sheets along with app, goes before
// app does.
class ProfileSheets : public testing::Test
{
protected:
    ProfileSheets() { show(window); }

    // The result is a QPointer because sheets can go away by themselves: it turns null once the
    // sheet is destroyed, and tests wait for exactly that to see that a sheet has closed.
    template <typename SheetType>
    QPointer<SheetType> present(const auto &...arguments)
    {
        settle();
        auto *sheet = new SheetType(app, arguments..., &window);
        sheet->present();
        return sheet;
    }

    // Awaits both the creation and the scan, so that a test can put files into the profile without
    // that scan still running. What it returns is the active profile, which relies on a new
    // profile becoming the active one. Without a base, no folder is chosen for it.
    LibraryProfile makeProfile(const QString &name, const std::optional<Path> &base = {})
    {
        await(library.createProfile(name, {}, chosenFolder(base)));
        await(library.scanFinished());
        return library.activeProfile().value();
    }

    // An error ends the wait early and makes the result false, so a failed command does not use up
    // the whole timeout. This holds for an older error too, even if the status matches.
    bool waitForStatus(const QString &status)
    {
        return waitUntil([&] { return app.status() == status || app.errorMessage(); }) && !app.errorMessage();
    }

    // A timeout gives "(no error)" instead of an empty text, which keeps a failed match readable.
    // The error stays pending afterwards.
    QString waitForError()
    {
        return waitUntil([&] { return app.showError(); }) ? *app.errorMessage() : "(no error)";
    }

    // The row is looked up by the name it shows now, so after a renaming the new name is needed.
    static QMenu *actionsOf(QWidget *sheet, const QString &profileName)
    {
        return find<QWidget>(sheet, "profile " + profileName)->findChild<QMenu *>();
    }

    LibraryModel library;
    CardModel cards;
    AppModel app{library, cards};
    QWidget window;
    // Answers in place of the user when a folder is asked for. The answer has to be set before the
    // click that asks.
    ScriptedFileChooser chooser;
};

TEST_F(ProfileSheets, CreatesAProfileFromACardAtAChosenPlace)
{
    const Path card = volumes().mountCard();
    makeTaggedMP3(card / "01/001.mp3");
    volumes().mount({.mountPoint = scratch("media/Daten"), .label = "Daten"});
    createDirectories(scratch("drive"));
    const auto sheet = present<LocalProfileCreateView>();
    // Counted with both volumes mounted, so an additional entry for either of them would show up
    // here.
    EXPECT_EQ(find<QComboBox>(sheet)->count(), 2);

    // A name of nothing but spaces counts as no name.
    type(find<QLineEdit>(sheet), "  ");
    EXPECT_FALSE(findButton(sheet, "Profil erstellen")->isEnabled());
    type(find<QLineEdit>(sheet), "Mia");
    pick(find<QComboBox>(sheet), "Von BRUMELO kopieren · " + toText(card));
    snapshot(sheet, "profile-create");
    chooser.answerWith({scratch("drive")});
    click(sheet, "Anderen Ordner auswählen…");
    // The changed button text shows that the chosen folder has arrived. Creating the profile
    // before that could miss the choice.
    EXPECT_TRUE(waitForText(sheet, "Ordner ändern…"));
    click(sheet, "Profil erstellen");
    // The sheet is closed right after the click, and the status is still expected: closing it must
    // not call off the creation.
    sheet->reject();

    ASSERT_TRUE(waitForStatus("Lokales Profil Mia erstellt"));
    EXPECT_TRUE(isWithin(library.rootURL().value(), scratch("drive")));
    EXPECT_TRUE(itemExists(*library.rootURL() / "01/001.mp3"));
}

TEST_F(ProfileSheets, AVanishedCardMakesNoEmptyProfile)
{
    const Path card = volumes().mountCard();
    const auto sheet = present<LocalProfileCreateView>();
    pick(find<QComboBox>(sheet), "Von BRUMELO kopieren · " + toText(card));
    // Unmounted only after it was picked, so the sheet still holds a choice that no longer exists.
    volumes().unmount(card);

    // First before the list of volumes has heard of it, then after.
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(sheet, "Profil erstellen");
        EXPECT_THAT(waitForError(), HasText("Die SD-Karte ist nicht erreichbar"));
        // Without this, the second round would find the error of the first and pass without a new
        // one.
        app.dismissError();
        ASSERT_TRUE(waitUntil([&] { return library.mountedVolumes().empty(); }));
    }
    EXPECT_TRUE(library.profiles().empty());
    // The sheet stays open after the failure, so that the user can choose something else. The
    // pointer is tested first because a closed sheet may already be gone.
    EXPECT_TRUE(sheet && sheet->isVisible());
}

TEST_F(ProfileSheets, ManagesProfiles)
{
    const auto sheet = present<ProfileManagementView>();
    EXPECT_TRUE(waitForText(sheet, "Noch keine Profile"));
    snapshot(sheet, "profiles-empty");

    createDirectories(scratch("drive"));
    const auto ben = makeProfile("Bens Box bei Oma", scratch("drive"));
    const auto mia = makeProfile("Mia");
    // Takes away the storage of the first profile once "Mia" is the active one, so the open
    // profile keeps its files.
    removeItem(scratch("drive"));
    click(sheet, "Profil erstellen…");
    // Return in the untouched name field is enough: the sheet suggests a name, which the status
    // then repeats.
    QTest::keyClick(find<QLineEdit>(waitForSheet<LocalProfileCreateView>()), Qt::Key_Return);
    ASSERT_TRUE(waitForStatus("Lokales Profil Neue Brumelo-Box erstellt"));
    settle();
    EXPECT_THAT(shownText(find<QWidget>(sheet, "profile Neue Brumelo-Box")), HasText("Geöffnet"));
    EXPECT_THAT(shownText(find<QWidget>(sheet, "profile " + ben.name)),
                HasText("Speicherort nicht verfügbar"));
    // A profile whose files cannot be reached cannot be moved either.
    EXPECT_FALSE(findEntry(actionsOf(sheet, ben.name), "Speicherort ändern…")->isEnabled());
    snapshot(sheet, "profiles");

    trigger(actionsOf(sheet, "Mia"), "Umbenennen…");
    auto *rename = waitForSheet<LocalProfileRenameView>();
    // The spaces around the name are dropped; further down the row is found as "profile Mias Box".
    type(find<QLineEdit>(rename), " Mias Box ");
    snapshot(rename, "profile-rename");
    QTest::keyClick(find<QLineEdit>(rename), Qt::Key_Return);
    EXPECT_TRUE(waitForText(sheet, "Mias Box"));

    // This profile is the open one, so deleting the active profile is covered as well.
    trigger(actionsOf(sheet, "Neue Brumelo-Box"), "Löschen…");
    answerPrompt("Profil und lokale Dateien in den Papierkorb verschieben");
    ASSERT_TRUE(waitForStatus("Profil Neue Brumelo-Box gelöscht"));
    settle();
    EXPECT_THAT(shownText(sheet), Not(HasText("Neue Brumelo-Box")));

    click(find<QWidget>(sheet, "profile Mias Box"), "Öffnen");
    // The id from before the renaming still fits, as a new name does not make a new profile.
    EXPECT_EQ(library.activeProfileID(), mia.id);
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
}

TEST_F(ProfileSheets, ComparesRecoversAndSyncs)
{
    const Path card = volumes().mountCard();
    const auto profile = makeProfile("Mia");
    const Path content = profileContentURL(profile);
    makeTaggedMP3(content / "01/001.mp3", {.title = "Neu"});
    makeTaggedMP3(content / "01/002.mp3");
    makeTaggedMP3(card / "01/001.mp3");
    makeTaggedMP3(card / "02/001.mp3");
    // What a sync that was cut short left; the apply removes it unasked.
    makeFile(card / "01/.brumelo-sync-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6.tmp");
    const auto sheet = present<ProfileSyncView>(profile);
    snapshot(sheet, "sync-start");

    click(sheet, "Vergleich starten");
    // Each counter counts the rows with its tag, folders among them, and the leftover is none.
    ASSERT_TRUE(waitForText(sheet, "3 nur lokal\n2 nur auf SD\n1 abweichend"));
    // The rows are 3 + 2 + 1. Only on the card are 02 and 02/001.mp3, 01/001.mp3 differs, and only
    // local are 01/002.mp3 and two entries that came with the new profile.
    EXPECT_EQ(find<SyncChangeList>(sheet)->model()->rowCount(), 6);
    EXPECT_THAT(shownText(sheet), HasText("dauerhaft dieser SD-Karte zugeordnet"));
    snapshot(sheet, "sync-preview");
    click(sheet, "Lokales Profil auf SD anwenden…");
    // The two entries are 02 and its track. Cancelling leaves them on the card, where the next
    // step needs them.
    EXPECT_THAT(answerPrompt("Abbrechen").message, HasText("2 Einträge, die im Profil fehlen"));

    // Adds 02/001.mp3 to the profile. The folder is not counted, and the differing 01/001.mp3 is
    // not overwritten, as its title "Neu" on the card shows at the end.
    click(sheet, "Fehlende lokale Dateien ergänzen…");
    ASSERT_TRUE(waitForStatus("1 Datei in Profil Mia ergänzt"));
    // The profile has changed since the last comparison, so a new one comes before the apply.
    click(sheet, "Vergleich starten");
    click(sheet, "Lokales Profil auf SD anwenden…");
    answerPrompt("Auf SD anwenden");
    ASSERT_TRUE(waitForStatus("Profil Mia mit BRUMELO synchronisiert"));
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
    // Equal trees also mean that the leftover temporary file is gone from the card.
    EXPECT_EQ(treeOf(card), treeOf(content));
    // The tree tells names, not contents, so the file that differed is read as well.
    EXPECT_EQ(readFile(card / "01/001.mp3"), taggedMP3({.title = "Neu"}));

    const auto again = present<ProfileSyncView>(profile);
    click(again, "Vergleich starten");
    EXPECT_TRUE(waitForText(again, "Keine Unterschiede"));
    snapshot(again, "sync-equal");
    click(again, "Fertig");
}

// A profile made empty has no announcements, and the family no other copy of the card's.
TEST_F(ProfileSheets, TheSyncSheetSaysThatTheCardsAnnouncementsStayAndOffersThem)
{
    const Path card = volumes().mountCard();
    // Each file holds its own path as content, which shows later that it was neither replaced nor
    // mixed up with another.
    for (const char *path : {"mp3/0001.mp3", "advert/0001.mp3", "advert/0002.mp3"})
        makeFile(card / path, path);
    const auto profile = makeProfile("Mia");
    makeTaggedMP3(profileContentURL(profile) / "01/001.mp3");
    const QString kept = "Die 3 Ansagen der Box in „mp3“ und „advert“ bleiben auf der SD-Karte";

    const auto sheet = present<ProfileSyncView>(profile);
    click(sheet, "Vergleich starten");
    ASSERT_TRUE(waitForText(sheet, kept));
    // The three announcements do not count as being only on the card. The two local entries are 01
    // and its track.
    EXPECT_THAT(shownText(sheet), HasText("2 nur lokal\n0 nur auf SD\n0 abweichend"));
    EXPECT_NE(findButton(sheet, "Fehlende lokale Dateien ergänzen…"), nullptr);
    snapshot(sheet, "sync-announcements");
    click(sheet, "Lokales Profil auf SD anwenden…");
    EXPECT_THAT(answerPrompt("Auf SD anwenden").message, HasText("0 Einträge, die im Profil fehlen"));
    ASSERT_TRUE(waitForStatus("Profil Mia mit BRUMELO synchronisiert"));
    EXPECT_EQ(readFile(card / "mp3/0001.mp3"), "mp3/0001.mp3");
    EXPECT_EQ(readFile(card / "advert/0002.mp3"), "advert/0002.mp3");

    const auto again = present<ProfileSyncView>(profile);
    click(again, "Vergleich starten");
    ASSERT_TRUE(waitForText(again, kept));
    // Everything but the announcements is equal now, and that must not be reported as no
    // difference.
    EXPECT_THAT(shownText(again), Not(HasText("Keine Unterschiede")));
    snapshot(again, "sync-announcements-only");
    click(again, "Fehlende lokale Dateien ergänzen…");
    ASSERT_TRUE(waitForStatus("3 Dateien in Profil Mia ergänzt"));
    click(again, "Vergleich starten");
    EXPECT_TRUE(waitForText(again, "Keine Unterschiede"));
    EXPECT_THAT(shownText(again), Not(HasText("Ansage")));
    EXPECT_EQ(treeOf(card), treeOf(profileContentURL(profile)));
}

// A file of the folder's name keeps the announcements out of the profile as long as it has that name.
TEST_F(ProfileSheets, TheSyncSheetOffersNoAnnouncementsThatAFileOfTheFoldersNameKeepsOut)
{
    const Path card = volumes().mountCard();
    makeFile(card / "mp3/0001.mp3", "Ansage");
    const auto profile = makeProfile("Mia");
    makeTaggedMP3(profileContentURL(profile) / "01/001.mp3");
    // In place of the empty folder that a new profile has.
    removeItem(profileContentURL(profile) / "mp3");
    // A file now stands where the announcements would need a folder, so the sheet must neither
    // promise to take them over nor offer the button for it.
    makeFile(profileContentURL(profile) / "mp3", "Notizen");

    const auto sheet = present<ProfileSyncView>(profile);
    click(sheet, "Vergleich starten");
    ASSERT_TRUE(waitForText(sheet, "Die Ansage der Box in „mp3“ bleibt auf der SD-Karte"));
    EXPECT_THAT(shownText(sheet), HasText("Die Datei „mp3“ des lokalen Profils trägt den Namen des Ordners"));
    EXPECT_THAT(shownText(sheet), Not(HasText("übernimmt")));
    EXPECT_EQ(findButton(sheet, "Fehlende lokale Dateien ergänzen…"), nullptr);
    snapshot(sheet, "sync-announcements-beside-a-file");
    click(sheet, "Lokales Profil auf SD anwenden…");
    EXPECT_THAT(answerPrompt("Auf SD anwenden").message, HasText("0 Einträge, die im Profil fehlen"));
    ASSERT_TRUE(waitForStatus("Profil Mia mit BRUMELO synchronisiert"));
    // The profile's file "mp3" did not replace the folder of that name on the card, and the
    // announcement in it is still there.
    EXPECT_THAT(treeOf(card), testing::ElementsAre("01/", "01/001.mp3", "advert/", "mp3/", "mp3/0001.mp3"));
}

TEST_F(ProfileSheets, TheSyncSheetFollowsTheCardsAndKeepsItsPreviewAfterAFailure)
{
    auto profile = makeProfile("Mia");
    // Binds the profile to a volume that is not mounted, so the card that appears later is a
    // foreign one and has to be picked by hand.
    profile.boundVolumeUUID = "FFFF-0000";
    library.updateProfile(profile);
    const auto sheet = present<ProfileSyncView>(profile);
    EXPECT_TRUE(waitForText(sheet, "Keine SD-Karte gefunden"));
    snapshot(sheet, "sync-no-card");

    const Path card = volumes().mountCard();
    for (int number = 0; number < 499; ++number)
        makeFile(card / QString::number(number));
    ASSERT_TRUE(waitForText(sheet, "Die Vorschau vergleicht"));
    EXPECT_FALSE(findButton(sheet, "Vergleich starten")->isEnabled());
    pick(find<QComboBox>(sheet), "BRUMELO · " + toText(card));
    click(sheet, "Vergleich starten");
    ASSERT_TRUE(waitForText(sheet, "1 weiterer Eintrag"));
    // The 499 files and the two entries that came with the new profile make 501 differences. The
    // list ends at 500, and the text mentions the one left over.
    EXPECT_EQ(find<SyncChangeList>(sheet)->model()->rowCount(), 500);
    snapshot(sheet, "sync-rebinding");

    // A copy of the card for a second box, with another track under a name that the preview lists.
    makeFile(card / "0", "eine andere Aufnahme");
    click(sheet, "Profil auf SD neu zuordnen…");
    answerPrompt("Neu zuordnen und anwenden");
    // The apply checks the card against the preview and refuses, since file 0 has changed in
    // between. The preview stays, and so does the new recording.
    EXPECT_THAT(waitForError(), HasText("hat sich seit der Vorschau geändert"));
    EXPECT_THAT(shownText(sheet), HasText("499 nur auf SD"));
    EXPECT_EQ(readFile(card / "0"), "eine andere Aufnahme");
    app.dismissError();

    // Its eject drops the preview, and the card that comes in its place is compared afresh.
    volumes().unmount(card);
    EXPECT_TRUE(waitUntil([&] { return !shownText(sheet).contains("499 nur auf SD"); }));
    // Raises the files from 499 to 500, so the text awaited next cannot come from the old preview.
    // No click starts this comparison.
    makeFile(card / "499");
    volumes().mountCard("BRUMELO", "0000-0002");
    ASSERT_TRUE(waitForText(sheet, "500 nur auf SD"));

    // Going back to the entry without a card has to drop the preview too.
    pick(find<QComboBox>(sheet), "SD-Karte auswählen");
    EXPECT_THAT(shownText(sheet), Not(HasText("500 nur auf SD")));
}

TEST_F(ProfileSheets, TheAssistantMovesAProfileAfterARefusalAndACancellation)
{
    const auto profile = makeProfile("Mia");
    makeTaggedMP3(profileContentURL(profile) / "01/001.mp3");
    createDirectories(scratch("drive"));
    trigger(actionsOf(present<ProfileManagementView>(), "Mia"), "Speicherort ändern…");
    const QPointer sheet = waitForSheet<StorageMigrationAssistantView>();
    EXPECT_FALSE(findButton(sheet, "Umzug starten")->isEnabled());
    snapshot(sheet, "move-start");

    // A target inside the profile's own storage is refused, and the start stays blocked until
    // another folder is chosen.
    chooser.answerWith({profileContentURL(profile)});
    click(sheet, "Ordner auswählen…");
    ASSERT_TRUE(waitForText(sheet, "darf nicht innerhalb des bisherigen Profilspeichers liegen"));
    EXPECT_FALSE(findButton(sheet, "Umzug starten")->isEnabled());

    chooser.answerWith({scratch("drive")});
    click(sheet, "Ordner auswählen…");
    ASSERT_TRUE(waitForText(sheet, "Dateien\n1"));
    {
        // Holding the queue keeps the move from ending before Escape is pressed.
        const auto turn = await(library.queue().enter());
        click(sheet, "Umzug starten");
        snapshot(sheet, "move-running");
        QTest::keyClick(sheet, Qt::Key_Escape);
    }
    ASSERT_TRUE(waitForText(sheet, "Der Umzug wurde abgebrochen."));
    // Compares the whole profile, so a cancelled move must not have changed its place or anything
    // else in it.
    EXPECT_EQ(library.activeProfile(), profile);

    // The same sheet starts again with the folder chosen before the cancellation.
    click(sheet, "Umzug starten");
    ASSERT_TRUE(waitForText(sheet, "Der Umzug wurde geprüft und abgeschlossen."));
    snapshot(sheet, "move-done");
    EXPECT_TRUE(isWithin(library.rootURL().value(), scratch("drive")));
    EXPECT_TRUE(itemExists(*library.rootURL() / "01/001.mp3"));
    click(sheet, "Fertig");
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
}

} // namespace
} // namespace brumelo::test
