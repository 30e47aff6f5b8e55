/*
 * Follows whole tasks across the screen and its sheets: from a new profile to a restored folder, a
 * sync between profile and card, and a tour of the entries that open a sheet. Each step builds on
 * the files the step before left behind, so idle() stands between them, and a sheet is waited for
 * before anything in it is clicked. Results are read from the files as well as from the table,
 * since either could be right alone.
 */
#include "LibraryScreen.h"
#include "audiofiles/ID3Tag.h"
#include "cardui/FolderCardWriterView.h"
#include "editor/AudioEditorView.h"
#include "identify/AcoustIDTaggingView.h"
#include "identify/CoverArtPickerView.h"
#include "identify/MusicBrainzTaggingView.h"
#include "identify/ShazamTaggingView.h"
#include "import/AudioCompatibilityView.h"
#include "import/AudioImportReviewView.h"
#include "import/YouTubeImportView.h"
#include "libraryui/profiles/LocalProfileCreateView.h"
#include "libraryui/profiles/LocalProfileRenameView.h"
#include "libraryui/profiles/ProfileManagementView.h"
#include "libraryui/profiles/ProfileSyncView.h"
#include "libraryui/sheets/ArchiveFolderRestoreView.h"

namespace brumelo::test {
namespace {

// Adds one check to the library screen: that a sheet of the expected type opens, can be closed and
// leaves the library idle.
class LibraryJourneys : public LibraryScreen
{
protected:
    template <typename SheetType>
    void expectSheet()
    {
        // The sheet may be deleted once it is closed. QPointer turns null then, whereas a plain
        // pointer would dangle in the wait below.
        const QPointer<SheetType> sheet = waitForSheet<SheetType>();
        settle();
        sheet->close();
        EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        idle();
    }
};

TEST_F(LibraryJourneys, FromAnEmptyProfileToARestoredFolder)
{
    choose(menuOf("Profile"), "Lokales Profil erstellen…");
    click(waitForSheet<LocalProfileCreateView>(), "Profil erstellen");
    ASSERT_TRUE(waitForText(&view, "Lokales Profil · Neue Brumelo-Box"));
    idle();
    click(&view, "Ordner anlegen");
    ASSERT_TRUE(waitForText(&view, "0 von maximal 255 Tracks"));
    idle();
    const Path folder = *library.rootURL() / "01";

    // Two sources of different kinds: an MP3 with an album tag, and a WAV file without one that
    // has to be converted on import.
    ScriptedFileChooser chooser;
    chooser.answerWith(
        {makeTone(scratch("a.mp3"), {.options = {"-metadata", "title=Eins", "-metadata", "album=Lieder"}}),
         makeTone(scratch("b.wav"), {.options = {"-metadata", "title=Zwei"}})});
    choose(menuOf("Musik hinzufügen…"), "Audiodateien in Ordner…");
    click(waitForSheet<AudioImportReviewView>(), "Importieren");
    ASSERT_TRUE(waitForText(&view, "2 von maximal 255 Tracks"));
    idle();

    // Typing clicks into the second row, and that row is the one "Nach oben" then moves to the
    // top.
    QTest::keyClick(typeInto(1, title, "Schlaflied"), Qt::Key_Return);
    idle();
    click(&view, "Nach oben");
    idle();
    // This reads the files themselves, so it shows that the new title and the new order have both
    // reached the disk.
    EXPECT_THAT(titlesIn(folder), ElementsAre("Schlaflied", "Eins"));

    click(&view, "Ordner archivieren");
    EXPECT_THAT(answerPrompt("Ordner ins Archiv verschieben").message, HasText("mit allen 2 Titeln"));
    idle();
    EXPECT_EQ(app.status(), "Inhalt von Ordner 01 lokal behalten");
    EXPECT_THAT(columnTexts(title), ElementsAre("Schlaflied", "Eins"));

    click(&view, "Als eigenen Ordner wiederherstellen…");
    const auto *restore = waitForSheet<ArchiveFolderRestoreView>();
    // Archiving has freed number 01, so the original place is available and already chosen.
    EXPECT_TRUE(findButton(restore, "An ursprünglicher Stelle (01)")->isChecked());
    click(restore, "Wiederherstellen");
    idle();
    // The archived folder goes by "Lieder", the album tag that only the track "Eins" carries.
    EXPECT_EQ(app.status(), "„Lieder“ in Ordner 01 wiederhergestellt");
    EXPECT_THAT(titlesIn(folder), ElementsAre("Schlaflied", "Eins"));
}

TEST_F(LibraryJourneys, CompareRecoverAndSync)
{
    // Card and profile share no folder, so each side has exactly one that the other lacks.
    const Path card = makeCard({{2, {"Nur Karte"}}});
    openProfile(library, {{1, {"Nur Profil"}}});

    click(&view, "Mit SD-Karte synchronisieren…");
    const auto *sheet = waitForSheet<ProfileSyncView>();
    click(sheet, "Vergleich starten");
    // Folder 2 is first brought from the card into the profile. That changes the profile, so a new
    // comparison is needed before it is applied to the card, where folder 2 then stays.
    click(sheet, "Fehlende lokale Dateien ergänzen…");
    click(sheet, "Vergleich starten");
    click(sheet, "Lokales Profil auf SD anwenden…");
    answerPrompt("Auf SD anwenden");
    ASSERT_TRUE(waitUntil([] { return !openSheet<ProfileSyncView>(); }));
    idle();

    EXPECT_THAT(titlesIn(card / "01"), ElementsAre("Nur Profil"));
    EXPECT_THAT(titlesIn(card / "02"), ElementsAre("Nur Karte"));
    clickSidebar("Ordner 02");
    EXPECT_THAT(columnTexts(title), ElementsAre("Nur Karte"));
}

TEST_F(LibraryJourneys, EveryEntryOpensItsSheet)
{
    // The one track gives the row menus and row buttons below a row 0 to act on.
    openProfile(library, {{1, {"Eins"}}});

    choose(trackMenu(0), "MusicBrainz taggen…");
    expectSheet<MusicBrainzTaggingView>();
    click(&view, "AcoustID identifizieren…");
    expectSheet<AcoustIDTaggingView>();
    click(&view, "Mit Shazam erkennen…");
    expectSheet<ShazamTaggingView>();
    choose(trackMenu(0), "Cover suchen oder speichern…");
    expectSheet<CoverArtPickerView>();
    click(&view, "MP3-Dateien prüfen…");
    expectSheet<AudioCompatibilityView>();
    click(&view, "NFC-Karte schreiben…");
    expectSheet<FolderCardWriterView>();
    choose(menuOf("Musik hinzufügen…"), "YouTube-Audio lokal ablegen…");
    expectSheet<YouTubeImportView>();
    choose(menuOf("profiles"), "Profile verwalten…");
    expectSheet<ProfileManagementView>();
    choose(menuOf("profiles"), "Profil umbenennen…");
    expectSheet<LocalProfileRenameView>();

    // The editor takes the place of the table instead of opening as a sheet, so expectSheet() does
    // not fit here.
    clickRowButton(0, TrackDelegate::RowButton::editor);
    settle();
    EXPECT_FALSE(table()->isVisible());
    click(find<AudioEditorView>(&view), "Zur Musikbibliothek");
    idle();
    EXPECT_TRUE(table()->isVisible());
    // Going back must destroy the editor, not just hide it: findChild() would still find a hidden
    // one.
    EXPECT_FALSE(view.findChild<AudioEditorView *>());
}

} // namespace
} // namespace brumelo::test
