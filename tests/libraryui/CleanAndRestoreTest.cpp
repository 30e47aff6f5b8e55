/*
 * Drives the dialogs for cleaning a card and for restoring an archived folder as a user would, by
 * clicking, answering prompts and reading the text shown. The cleaning tests go from the preview
 * through the confirmation to the result sheet and check the files, the status line and which
 * library was affected. The restoring tests begin with a collection in the archive and follow the
 * choice of a folder number until the folder is in place. Several tests change the library or the
 * disk while a dialog is open, since what was confirmed must not be carried out on something else.
 */
#include "LibraryScreen.h"
#include "base/Text.h"
#include "library/volumes/BrumeloDiskFormatterClient.h"
#include "libraryui/sheets/ArchiveFolderRestoreView.h"
#include "libraryui/sheets/CardCleaning.h"
#include "libraryui/sheets/CleanCardResultView.h"
#include "libraryui/sheets/CleanEntryList.h"

#include <QClipboard>

namespace brumelo::test {
namespace {

using Cleaning = LibraryScreen;

TEST_F(Cleaning, AsksRemovesAndEjects)
{
    const Path card = openCard(library, {{1, {"Eins"}}});
    makeFile(card / ".fseventsd/log");
    makeFile(card / "01/notiz.txt");

    click(&view, "Karte bereinigen…");
    // Two entries: the folder .fseventsd counts once, whatever it contains, and notiz.txt is the
    // other.
    EXPECT_EQ(
        answerPrompt("Abbrechen").message,
        "Es werden 2 nicht zum Brumelo-Schema passende Einträge entfernt. Erkannte Systemordner: .fseventsd. Ordnernummern bleiben erhalten; nötige Tracknummern werden angepasst. Ein Mac kann diese Metadatenordner erneut anlegen, wenn die Karte das nächste Mal in einen Mac gesteckt wird.");
    // Waits until pending work is done; a cleaning started in spite of the answer would otherwise
    // go unnoticed by the next check.
    idle();
    EXPECT_TRUE(itemExists(card / "01/notiz.txt"));

    click(&view, "Karte bereinigen…");
    answerPrompt("Bereinigen und auswerfen…");
    EXPECT_THAT(shownText(waitForSheet<CleanCardResultView>()),
                HasText("Bereinigt und ausgeworfen\n2 von 2 Einträgen"));
    EXPECT_EQ(app.status(), "SD-Karte bereinigt und ausgeworfen");
    EXPECT_FALSE(itemExists(card / "01/notiz.txt"));
    // With the card ejected no library is open, and the view is back at the list of drives.
    EXPECT_THAT(shownText(&view), HasText("Eingehängte Laufwerke"));
}

TEST_F(Cleaning, NamesWhatMayHoldMusicBeforeItGoes)
{
    // What fsck.fat made of a track's lost clusters, a track that a power cut left damaged, a track of
    // another kind, and a folder of tracks outside the layout.
    const Path card = openCard(library, {{1, {"Eins"}}});
    makeFile(card / "FSCK0000.REC");
    makeFile(card / "01/007 (beschädigt).mp3");
    makeFile(card / "01/._001.mp3");
    makeFile(card / "01/Lied.m4a");
    // The whole folder is one entry to remove but contributes twelve files to the warning.
    for (int number = 1; number <= 12; ++number)
        makeFile(card / formatted("Hörspiele/%1.mp3", zeroPadded(number, 3)).toStdString());

    click(&view, "Karte bereinigen…");
    snapshot(waitForSheet<PromptSheet>(), "library-clean-confirmation");
    // The five entries are FSCK0000.REC, the folder Hörspiele and three files in 01. The 15 files
    // that may hold music are 1 + 12 + 2, because ._001.mp3 is removed without being counted as
    // music. Three names are given per folder, which leaves 12 - 3 = 9 for the summary.
    EXPECT_EQ(
        answerPrompt("Abbrechen").message,
        "Es werden 5 nicht zum Brumelo-Schema passende Einträge entfernt. Darunter sind 15 Dateien, die Musik "
        "enthalten können; sie werden endgültig gelöscht: „FSCK0000.REC“; „Hörspiele/001.mp3“, "
        "„Hörspiele/002.mp3“, „Hörspiele/003.mp3“ und 9 weitere Dateien in „Hörspiele“; „01/007 "
        "(beschädigt).mp3“, „01/Lied.m4a“. Ordnernummern bleiben erhalten; nötige Tracknummern werden "
        "angepasst.");
    idle();
    EXPECT_TRUE(itemExists(card / "FSCK0000.REC"));
}

TEST_F(Cleaning, NamesEachFolderOfManyThatMayHoldMusicOnlyUpToAPoint)
{
    // The first case has a file without an extension and needs the singular. In the second, three
    // of five names are given and the rest is placed on the top level. In the third, four folders
    // are named; E with two files and F with one make up "3 weitere Dateien in 2 weiteren
    // Ordnern".
    const std::pair<QStringList, QString> cases[] = {
        {{"LOST.DIR/4711"},
         "Darunter ist eine Datei, die Musik enthalten kann; sie wird endgültig gelöscht: „LOST.DIR/4711“."},
        {{"a.flac", "b.flac", "c.flac", "d.flac", "e.flac"},
         "Darunter sind 5 Dateien, die Musik enthalten können; sie werden endgültig gelöscht: „a.flac“, "
         "„b.flac“, „c.flac“ und 2 weitere Dateien auf der obersten Ebene."},
        {{"A/1.mp3", "B/1.mp3", "C/1.mp3", "D/1.mp3", "E/1.mp3", "E/2.mp3", "F/1.mp3"},
         "Darunter sind 7 Dateien, die Musik enthalten können; sie werden endgültig gelöscht: „A/1.mp3“; "
         "„B/1.mp3“; „C/1.mp3“; „D/1.mp3“; 3 weitere Dateien in 2 weiteren Ordnern."},
    };
    for (const auto &[files, sentence] : cases)
        EXPECT_THAT(cleanConfirmationMessage({.rootItems = {"x"}, .mayHoldMusic = files}), HasText(sentence));
}

TEST_F(Cleaning, SaysSoWhenTheCardStaysConnected)
{
    openCard(library, {{1, {"Eins"}}});
    // The eject fails after the cleaning has succeeded, so the sheet and the status must report
    // the two outcomes separately.
    volumes().beforeEject([] { throw VolumeError("Noch in Benutzung."); });
    click(&view, "Karte bereinigen…");
    answerPrompt("Bereinigen und auswerfen…");

    const QString text = shownText(waitForSheet<CleanCardResultView>());
    EXPECT_THAT(text, HasText("Keine überzähligen Einträge"));
    EXPECT_THAT(text, HasText("Die Karte ist weiterhin angeschlossen: Noch in Benutzung."));
    EXPECT_EQ(app.status(), "SD-Karte bereinigt, Auswerfen fehlgeschlagen");
}

TEST_F(Cleaning, NeverCleansALibraryOtherThanTheOneAskedAbout)
{
    openCard(library);
    click(&view, "Karte bereinigen…");
    waitForSheet<PromptSheet>();
    // A letter in an ordinary folder fits no card layout, so a cleaning that went by the currently
    // open root would delete it.
    const Path letter = makeFile(scratch("documents/brief.txt"));
    // Changes the library while the prompt is still open. The answer belongs to the card, so it
    // has to end in an error.
    library.openRoot(letter.parent_path());
    answerPrompt("Bereinigen");
    EXPECT_NE(takeError(), "(no error)");
    EXPECT_TRUE(itemExists(letter));
}

TEST_F(Cleaning, NeverEjectsACardOpenedDuringTheRun)
{
    openCard(library);
    const Path other = makeCard({}, "ANDERE", "0000-0002");
    idle();
    click(&view, "Karte bereinigen…");
    waitForSheet<PromptSheet>();
    // Connected once the prompt is up, so the next time the preview is empty is during the run.
    // That places the switch to the other card between the confirmation and the eject.
    QObject::connect(&library, &LibraryModel::cleanPreviewChanged, &view, [this, other] {
        if (!library.cleanPreview())
            library.openRoot(other);
    });
    answerPrompt("Bereinigen und auswerfen…");
    waitForSheet<CleanCardResultView>();
    // The run reports a failed eject rather than ejecting the card that is open by then.
    EXPECT_EQ(app.status(), "SD-Karte bereinigt, Auswerfen fehlgeschlagen");
    EXPECT_EQ(library.rootURL(), other);
}

TEST_F(Cleaning, ListsWhatCouldNotBeRemoved)
{
    // As the cleaning words it when the administrator's password was not given.
    const QString refusal = messageOf(BrumeloDiskFormatError(BrumeloDiskFormatError::approvalRequired))
                            + " Ursprünglicher Dateisystemfehler: Keine Berechtigung.";
    // Built by hand to have each kind of trouble in one result: a refused entry, a deleted one, an
    // error that belongs to no entry, and a folder that may come back.
    auto *sheet = new CleanCardResultView(
        {.items = {{"/media/BRUMELO/.Spotlight-V100", {CleanItemStatus::permissionDenied, refusal}},
                   {"/media/BRUMELO/01/notiz.txt", {CleanItemStatus::deleted}}},
         .operationErrors = {"Ordner 01 konnte nicht nummeriert werden."},
         .systemFoldersMayReappear = {".Spotlight-V100"}},
        &view);
    sheet->present();
    snapshot(sheet, "library-clean-result");
    // "1 von 2" counts entries alone; the numbering error is listed but is not part of the total.
    const char *parts[] = {
        "Bereinigung mit Problemen", "1 von 2", "mindestens einen Eintrag verweigert",
        "Ein Mac kann .Spotlight-V100 erneut anlegen, wenn die Karte das nächste Mal in einen Mac gesteckt wird."};
    for (const char *part : parts)
        EXPECT_THAT(shownText(sheet), HasText(part));

    // Four rows are expected: two entries, a heading and the general error. An entry's row
    // consists of the name, the path, the status and, if there is one, the message.
    auto *entries = find<CleanEntryList>(sheet);
    QStringList rows;
    for (int row = 0; row < entries->model()->rowCount(); ++row)
        rows << entries->model()->index(row, 0).data().toString();
    EXPECT_THAT(rows, ElementsAre(".Spotlight-V100\n/media/BRUMELO/.Spotlight-V100\nZugriff verweigert – "
                                  "Berechtigung prüfen\nDer Brumelo-Systemdienst braucht die Freigabe eines "
                                  "Administrators. Versuche es erneut und bestätige die Passwortabfrage des "
                                  "Systems. Ursprünglicher Dateisystemfehler: Keine Berechtigung.",
                                  "notiz.txt\n/media/BRUMELO/01/notiz.txt\nGelöscht und geprüft",
                                  "Weitere Fehler", "Ordner 01 konnte nicht nummeriert werden."));

    // The messages can be copied, as they are what one would look up.
    entries->setFocus();
    // Selected from the bottom up on purpose: the copied text must follow the order of the rows,
    // with a blank line between them.
    entries->selectionModel()->select(entries->model()->index(3, 0), QItemSelectionModel::Select);
    entries->selectionModel()->select(entries->model()->index(0, 0), QItemSelectionModel::Select);
    QTest::keySequence(entries, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), rows[0] + "\n\n" + rows[3]);
}

TEST_F(Cleaning, ShowsThousandsOfEntriesWithoutAWidgetForEach)
{
    CleanCardResult result;
    for (int number = 1; number <= 3000; ++number)
        result.items.push_back({formatted("/media/BRUMELO/01/._%1.mp3", zeroPadded(number, 3)).toStdString(),
                                {CleanItemStatus::deleted}});
    auto *sheet = new CleanCardResultView(result, &view);
    sheet->present();
    EXPECT_EQ(find<CleanEntryList>(sheet)->model()->rowCount(), 3000);
    // findChildren also counts nested widgets. With one widget per row there would be more than
    // 3000, and the sheet would open slowly.
    EXPECT_LT(sheet->findChildren<QWidget *>().size(), 100);
}

class Restoring : public LibraryScreen
{
protected:
    // Puts a collection straight into the archive and opens the restore sheet for it. The rescan
    // has to come before showArchive(), as the library did not create the folder itself.
    ArchiveFolderRestoreView *restore(const QString &collectionName, const FolderTitles &folders)
    {
        openProfile(library, folders);
        const Path collection = makeTracks(library.writableArchiveURL() / collectionName, {"Archiviert"});
        rescan(library);
        library.showArchive(collection);
        click(&view, "Als eigenen Ordner wiederherstellen…");
        return waitForSheet<ArchiveFolderRestoreView>();
    }
};

TEST_F(Restoring, MovesTheOccupantAndReportsTheChoiceItStartedWith)
{
    // The collection's name holds its former number, 01, and its title. Since folder 1 is
    // occupied, the sheet proposes 02, the lowest free number, and offers to move the occupant as
    // the alternative.
    const QPointer sheet = restore("01 — Lieder", {{1, {"Bewohner"}}, {3, {}}});
    EXPECT_TRUE(findButton(sheet, "In nächste freie Nummer (02)")->isChecked());
    click(sheet, "Belegten Ordner verschieben und hier einsetzen");
    // Folder 3 exists but is empty, so it can take in the occupant.
    pick(find<QComboBox>(sheet), "03 · leerer Ordner (Ordner 03)");
    snapshot(sheet, "library-restore");

    // Holds the library's queue so that the restore starts but cannot proceed. This gives the test
    // time to change the selection while the command is waiting.
    SerialQueue::Turn busy = await(library.queue().enter());
    click(sheet, "Wiederherstellen");
    EXPECT_FALSE(findButton(sheet, "Wiederherstellen")->isEnabled());
    // Comes too late to count: the occupant has to go to 03, as chosen when the button was
    // clicked, and not to 09.
    pick(find<QComboBox>(sheet), "09 · neuer Ordner");
    busy.reset();
    idle();

    EXPECT_EQ(app.status(),
              "„Lieder“ in Ordner 01 wiederhergestellt; bisheriger Ordner liegt jetzt in Ordner 03");
    EXPECT_THAT(titlesIn(*library.rootURL() / "01"), ElementsAre("Archiviert"));
    EXPECT_THAT(titlesIn(*library.rootURL() / "03"), ElementsAre("Bewohner"));
    // The sheet has closed and been deleted, which sets the QPointer to null.
    EXPECT_FALSE(sheet);
}

TEST_F(Restoring, RefusesANumberThatIsNoLongerFree)
{
    const QPointer sheet = restore("Hörspiele", {{1, {"Bewohner"}}});
    // This collection's name has no number, so there is no former place whose occupant could be
    // moved.
    EXPECT_FALSE(findButton(sheet, "Belegten Ordner verschieben und hier einsetzen"));
    click(sheet, "Andere freie Nummer wählen…");
    pick(find<QComboBox>(sheet), "05 · neuer Ordner");

    // Fills folder 5 behind the library's back. The sheet still offers the number, so the restore
    // itself has to check the disk.
    makeFolders(*library.rootURL(), {{5, {"Dazwischen"}}});
    click(sheet, "Wiederherstellen");
    EXPECT_EQ(takeError(), LibraryError(LibraryError::archiveRestoreDestinationUnavailable).message());
    rescan(library);
    // After the rescan the chosen 05 is known to be taken, and the button stays disabled until
    // another number is picked.
    EXPECT_FALSE(findButton(sheet, "Wiederherstellen")->isEnabled());

    pick(find<QComboBox>(sheet), "06 · neuer Ordner");
    click(sheet, "Wiederherstellen");
    // Clicked while the restore is already under way; it must not stop it halfway, and the status
    // below reports it as completed.
    click(sheet, "Abbrechen");
    idle();
    EXPECT_EQ(app.status(), "„Hörspiele“ in Ordner 06 wiederhergestellt");
}

} // namespace
} // namespace brumelo::test
