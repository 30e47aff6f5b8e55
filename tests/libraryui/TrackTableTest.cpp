/*
 * Exercises the track table and what hangs on it: editing in cells, selection, menus, durations
 * and the metadata sheet. A test opens a card or profile whose tracks are told apart by their
 * titles, acts on cells, keys and buttons, and compares the table with the tags of the files. Many
 * cases change files or order while an editor, a menu or a selection is still open, as files are
 * renumbered on a move and a name may then belong to another track. Waiting for idle() or holding
 * the queue decides whether a check sees the state before or after the writing.
 */
#include "LibraryScreen.h"
#include "audiofiles/ID3Tag.h"
#include "libraryui/sheets/MetadataEditor.h"
#include "platform/files/Files.h"

#include <QScrollBar>

namespace brumelo::test {
namespace {

using Tracks = LibraryScreen;

// Two edits of one file wait in the queue together. The second must build on the result of the
// first, or it would write the old title back.
TEST_F(Tracks, QuickEditsOfOneFileAllArrive)
{
    const Path file = makeCard() / "01/001.mp3";
    makeTaggedMP3(file, {.title = "Alt", .genre = "Hörspiel"});
    // The card is two levels above the file.
    library.openRoot(file.parent_path().parent_path());
    idle();

    // Nothing is written until both edits are made.
    SerialQueue::Turn busy = await(library.queue().enter());
    // Tab commits the title and opens the next cell, whose editor is the one found in the table on
    // the next line.
    QTest::keyClick(typeInto(0, title, " Neu "), Qt::Key_Tab);
    type(find<QLineEdit>(table()), "Rolf");
    // The click into another cell commits the artist.
    clickCell(0, number);
    // The table shows the new title while the file still has the old one.
    EXPECT_THAT(columnTexts(title), ElementsAre(" Neu "));
    busy.reset();
    idle();

    // The genre was not edited and has to survive both writes. The spaces around the title are
    // kept as typed.
    EXPECT_EQ(ID3Tag::readMetadata(file),
              (TrackMetadata{.title = " Neu ", .artist = "Rolf", .genre = "Hörspiel"}));
    EXPECT_THAT(columnTexts(artist), ElementsAre("Rolf"));
    EXPECT_EQ(app.status(), "Metadaten für „ Neu “ gespeichert");
}

TEST_F(Tracks, OnlyAChangedAndConfirmedTextIsWritten)
{
    const Path folder = openCard(library, {{1, {"Eins"}}}) / "01";
    QTest::keyClick(typeInto(0, title, "Eins"), Qt::Key_Return);
    idle();
    QTest::keyClick(typeInto(0, title, "Verworfen"), Qt::Key_Escape);
    idle();
    // A save would have left its own message in the status, so this shows that neither the
    // unchanged nor the discarded text was written.
    EXPECT_EQ(app.status(), "Bereit");

    QLineEdit *editor = typeInto(0, title, "Zu spät");
    // Another track takes over the file name while the editor is open. Writing the typed title
    // would then damage the wrong track.
    replaceItem(makeTaggedMP3(folder / "x", {.title = "Ein anderer Track"}), folder / "001.mp3");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_THAT(takeError(), HasText("inzwischen verändert"));
    EXPECT_THAT(titlesIn(folder), ElementsAre("Ein anderer Track"));
    EXPECT_THAT(columnTexts(title), Not(testing::Contains("Zu spät")));
}

// The typed title has to reach its own file before the move changes the file names. It then
// travels with the track from row 1 to row 0.
TEST_F(Tracks, AnOpenEditorIsCommittedBeforeRenumbering)
{
    const Path folder = openCard(library, {{1, {"Eins", "Zwei", "Drei"}}}) / "01";
    typeInto(1, title, "Getippt");
    click(&view, "Nach oben");
    idle();
    EXPECT_THAT(titlesIn(folder), ElementsAre("Getippt", "Eins", "Drei"));
    EXPECT_THAT(columnTexts(title), ElementsAre("Getippt", "Eins", "Drei"));
    EXPECT_THAT(library.selectedTrackIDs(), IsEmpty());
}

TEST_F(Tracks, ARescanKeepsTheScrollPositionAndWhatIsBeingTyped)
{
    const Path folder = openCard(library, {{1, QStringList(60, "Lied")}}) / "01";
    table()->scrollToBottom();
    const int position = table()->verticalScrollBar()->value();
    // At position 0 the later comparison would hold even if the rescan reset the scrolling.
    ASSERT_GT(position, 0);
    const QPointer editor = typeInto(58, album, "Halb");

    // The new track is added at the end, so a table that jumps to the bottom again would end up at
    // another position.
    makeTaggedMP3(folder / "061.mp3");
    rescan(library);
    EXPECT_EQ(table()->model()->rowCount(), 61);
    EXPECT_EQ(table()->verticalScrollBar()->value(), position);
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text(), "Halb");
}

// Durations are waited for, and a file without audio shows a dash. After the move the first two
// files have swapped places, so a duration remembered by name or row would be wrong.
TEST_F(Tracks, DurationsFollowTheirFiles)
{
    const Path card = makeCard();
    makeTone(card / "01/001.mp3", {.seconds = 1});
    makeTone(card / "01/002.mp3", {.seconds = 3});
    makeFile(card / "01/003.mp3", "kein Audio");
    library.openRoot(card);
    const auto shows = [&](const QStringList &texts) {
        return waitUntil([&] { return columnTexts(duration) == texts; });
    };
    ASSERT_TRUE(shows({"0:01", "0:03", "—"}));

    choose(trackMenu(0), "Nach unten");
    EXPECT_TRUE(shows({"0:03", "0:01", "—"}));
    clickCell(0, number);
    EXPECT_THAT(shownText(&view), HasText("Auswahl · 0:03"));
}

TEST_F(Tracks, TheSelectionBelongsToOneFolder)
{
    openCard(library, {{1, {"Eins", "Zwei", "Drei"}}, {2, {"Vier"}}});
    clickCell(0, number);
    EXPECT_TRUE(findButton(&view, "Metadaten bearbeiten…"));
    clickCell(2, title, Qt::ControlModifier);
    EXPECT_EQ(library.selectedTrackIDs(), idsOf(library, {"Eins", "Drei"}));
    // With two tracks selected, the button for editing metadata is gone.
    EXPECT_FALSE(findButton(&view, "Metadaten bearbeiten…"));

    QTest::keyClick(typeInto(1, title, "Zwei"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(library.selectedTrackIDs().size(), 1) << "in a field, the key selects text";
    clickCell(0, number);
    // With the focus in the sidebar, the same key selects all three rows of the table.
    QTest::keyClick(sidebar(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table()->selectionModel()->selectedRows().size(), 3);

    clickSidebar("Ordner 02");
    EXPECT_THAT(library.selectedTrackIDs(), IsEmpty());
    EXPECT_FALSE(findButton(&view, "Löschen"));
}

TEST_F(Tracks, TheSelectionNamesNeitherAnotherTrackNorOneThatIsGone)
{
    const Path folder = openCard(library, {{1, {"Eins", "Zwei", "Drei"}}}) / "01";
    library.setSelectedTrackIDs(idsOf(library, {"Zwei", "Drei"}));
    choose(trackMenu(1), "Nach oben");
    // The move changes the places of "Zwei" and "Eins". Only "Drei" keeps its own, and so it alone
    // stays selected.
    EXPECT_EQ(library.selectedTrackIDs(), idsOf(library, {"Drei"}));

    QAbstractButton *held = findButton(&view, "Metadaten bearbeiten…");
    // The button is held down while its track disappears. It is hidden by the rescan, and letting
    // go must not open an editor for a track that is gone.
    QTest::mousePress(held, Qt::LeftButton);
    moveItem(folder / "003.mp3", scratch("away.mp3"));
    rescan(library);
    EXPECT_FALSE(findButton(&view, "Löschen"));
    QTest::mouseRelease(held, Qt::LeftButton);
    EXPECT_FALSE(view.findChild<MetadataEditor *>());
}

TEST_F(Tracks, MenusOfferWhatFitsTheTrack)
{
    const Path folder = openCard(library, {{1, {"Eins", "Zwei", "Drei"}}}) / "01";
    // The comparison starts at the eighth entry. The first track has no "Nach oben", and the last
    // one, further down, has no "Nach unten".
    EXPECT_THAT(entriesOf(trackMenu(0)).mid(7),
                ElementsAre("Audioeditor öffnen…", "Nach unten", "Track löschen"));
    // Without a Menu key, Shift+F10 opens the menu of the current row.
    table()->setFocus();
    table()->setCurrentIndex(table()->model()->index(0, number));
    QTest::keyClick(table(), Qt::Key_F10, Qt::ShiftModifier);
    auto *byKeyboard = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(byKeyboard);
    EXPECT_THAT(entriesOf(byKeyboard).mid(7),
                ElementsAre("Audioeditor öffnen…", "Nach unten", "Track löschen"));
    byKeyboard->close();
    clickRowButton(2, TrackDelegate::RowButton::menu);
    EXPECT_THAT(entriesOf(find<QMenu>(table())).mid(3),
                ElementsAre("Audioeditor", "Nach oben", "Track löschen"));
    EXPECT_THAT(entriesOf(menuOf("Musik hinzufügen…")),
                ElementsAre("Audiodateien in Ordner…", "YouTube-Audio in Ordner…"));

    library.setSelectedTrackIDs(idsOf(library, {"Zwei", "Drei"}));
    // The menu is opened on "Drei", but "Zwei" is deleted, because it is the upper one of the two
    // selected rows.
    choose(trackMenu(2), "Track löschen");
    EXPECT_THAT(titlesIn(folder), ElementsAre("Eins", "Drei"))
        << "the menu is that of the topmost selected row";

    const QPointer stale = trackMenu(0);
    finish(library, library.moveTrack(0, 1));
    EXPECT_TRUE(!stale || !stale->isVisible()) << "its entries would act on another file";

    const QPointer leftBehind = trackMenu(0);
    library.showSystemFolder("mp3");
    EXPECT_TRUE(!leftBehind || !leftBehind->isVisible());
    settle();
    // In a system folder the entries for moving a track are missing.
    EXPECT_THAT(entriesOf(trackMenu(0)).mid(7), ElementsAre("Audioeditor öffnen…", "Track löschen"));
    EXPECT_THAT(shownText(&view), HasText("Systemordner können nur angezeigt und abgespielt werden."));
}

TEST_F(Tracks, AfterArchivingNoFolderCountsAsSelected)
{
    // The second folder gets 255 tracks and is thereby full, which is why its entry in the
    // assignment menu is inactive below.
    openProfile(library, {{1, {"Eins", "Zwei", "Drei"}}, {2, QStringList(255, "Voll")}});
    choose(trackMenu(1), "Datei archivieren");
    EXPECT_EQ(app.status(), "Track archiviert");
    // The screen has switched to the archive, so the actions that need a folder have to disappear.
    EXPECT_THAT(columnTexts(title), ElementsAre("Zwei"));

    clickCell(0, number);
    for (const char *hidden :
         {"Nach oben", "Datei archivieren", "Ordner archivieren", "NFC-Karte schreiben…", "Bearbeiten"})
        EXPECT_FALSE(findButton(&view, hidden)) << hidden;
    EXPECT_THAT(entriesOf(trackMenu(0)).mid(8), ElementsAre("Ordner zuweisen", "Track löschen"));
    EXPECT_THAT(entriesOf(menuOf("Musik hinzufügen…")), ElementsAre("Audiodateien…", "YouTube-Video…"));
    EXPECT_FALSE(findEntry(menuOf("Ordner zuweisen…"), "Ordner 02 · Ordner 02")->isEnabled());
    choose(menuOf("Ordner zuweisen…"), "Ordner 01 · Ordner 01");
    EXPECT_EQ(app.status(), "Tracks Ordner 01 zugewiesen");
    EXPECT_THAT(shownText(&view), HasText("Das Archiv ist leer"));

    clickSidebar("Ordner 01");
    // An assigned track is appended at the end and does not return to its former place.
    EXPECT_THAT(columnTexts(title), ElementsAre("Eins", "Drei", "Zwei"));
}

TEST_F(Tracks, TheMetadataSheetEditsTheFileAndOutlastsARescan)
{
    const Path file = openCard(library, {{1, {"Eins"}}}) / "01/001.mp3";
    choose(trackMenu(0), "Metadaten bearbeiten/anlegen…");
    const QPointer sheet = waitForSheet<MetadataEditor>();
    EXPECT_THAT(shownText(sheet), HasText("Im Direktmodus"));
    type(find<QLineEdit>(sheet, "Jahr"), "1999");
    type(find<QLineEdit>(sheet, "CD"), "2");
    rescan(library);
    snapshot(sheet, "library-metadata");

    // With the file away, saving fails. The sheet must stay open with its entries, so that the
    // second attempt succeeds without typing them again.
    moveItem(file, scratch("away.mp3"));
    click(sheet, "Sichern");
    EXPECT_NE(takeError(), "(no error)");
    ASSERT_TRUE(sheet);

    moveItem(scratch("away.mp3"), file);
    click(sheet, "Sichern");
    idle();
    EXPECT_FALSE(sheet);
    // The title was not touched in the sheet and is kept.
    EXPECT_EQ(ID3Tag::readMetadata(file),
              (TrackMetadata{.title = "Eins", .discNumber = "2", .year = "1999"}));
}

// Opening the sheet commits the cell editor first. Otherwise the sheet would show the old title
// and write it back when saving the year.
TEST_F(Tracks, ASheetOpenedBesideAnEditedCellShowsAndKeepsWhatWasTyped)
{
    const Path file = openCard(library, {{1, {"Eins"}}}) / "01/001.mp3";
    typeInto(0, title, "Getippt");
    click(&view, "Metadaten bearbeiten…");
    const QPointer sheet = waitForSheet<MetadataEditor>();
    idle();
    EXPECT_EQ(find<QLineEdit>(sheet, "Titel")->text(), "Getippt");

    type(find<QLineEdit>(sheet, "Jahr"), "1999");
    click(sheet, "Sichern");
    idle();
    EXPECT_EQ(ID3Tag::readMetadata(file), (TrackMetadata{.title = "Getippt", .year = "1999"}));
}

} // namespace
} // namespace brumelo::test
