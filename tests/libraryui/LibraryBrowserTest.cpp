/*
 * Drives the real library screen through drives, cards, profiles and the archive, and compares
 * what it shows with the files on disk. A typical test lays out files, acts by mouse, keyboard or
 * menu, lets idle() wait for the library, and then reads the status line, the sidebar or the
 * table. Where a state lasts only while work is running, the test first takes a turn in the
 * library's queue, so that the work has to wait behind it. The tests at the end need no screen and
 * check the split views, the folder order and the cover target directly.
 */
#include "LibraryScreen.h"
#include "libraryui/LibrarySettings.h"
#include "libraryui/browser/FolderOrder.h"
#include "libraryui/browser/PersistentSplitViews.h"
#include "libraryui/sheets/CoverEditTarget.h"
#include "libraryui/sheets/FolderNameEditor.h"
#include "platform/files/Files.h"

namespace brumelo::test {
namespace {

using Browser = LibraryScreen;

TEST_F(Browser, LeadsFromTheDrivesToAnOpenCard)
{
    ASSERT_TRUE(waitForText(&view, "Keine Laufwerke gefunden"));
    const Path card = makeCard({{3, {"Eins"}}});
    volumes().mountCard("USB-STICK", "0000-0001");
    ASSERT_TRUE(waitForText(&view, "Kein Brumelo-Muster"));
    ASSERT_TRUE(waitForText(&view, "Wahrscheinliche Brumelo-Karte"));
    idle();
    snapshot(&view, "library-drives");
    // The drives come right after the button that lists them anew, not after the player.
    findButton(&view, "Aktualisieren")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), findButton(&view, "Öffnen"));

    // Holding a turn in the library's queue keeps the read from starting, so the texts shown
    // during it can be checked without a race. The turn has to be given back before idle(), which
    // waits for that very read.
    SerialQueue::Turn busy = await(library.queue().enter());
    click(&view, "Öffnen");
    EXPECT_EQ(app.status(), "SD-Karte wird eingelesen…");
    EXPECT_THAT(shownText(&view), HasText("Bibliothek wird eingelesen"));
    busy.reset();
    idle();
    EXPECT_EQ(app.status(), "Bereit") << "the card has been read";
    // The second title is a heading: the folders mp3 and advert stand below it, apart from the
    // numbered ones.
    EXPECT_THAT(sidebarTitles(),
                ElementsAre("Ordner 03", "Systemordner", "mp3 · 1 Track", "advert · 1 Track"));
    EXPECT_THAT(shownText(&view), HasText(toText(card)));
    EXPECT_FALSE(findButton(&view, "Archiv"));

    busy = await(library.queue().enter());
    library.reload();
    // This has to follow reload() with no waiting in between. The rescan is stuck behind the held
    // turn, so the reading text does appear in the end, but the table must not give way to it at
    // once.
    EXPECT_TRUE(table()->isVisible()) << "a short rescan does not flicker";
    EXPECT_TRUE(waitForText(&view, "Bibliothek wird eingelesen"));
    busy.reset();

    ScriptedFileChooser chooser;
    // The answer must be ready before the click that asks for it. Nothing was ever created under
    // this path, so reading it fails.
    chooser.answerWith({scratch("gone")});
    click(&view, "SD-Karte direkt öffnen…");
    EXPECT_TRUE(waitForText(&view, "SD-Karte konnte nicht gelesen werden"));
    EXPECT_TRUE(waitUntil([&] { return app.status() == "SD-Karte konnte nicht gelesen werden"; }))
        << app.status().toStdString();
}

TEST_F(Browser, SaysWhatIsSoWhenTheDriveOfAProfileOrTheCardHasGone)
{
    const Path drive = scratch("Extern");
    createDirectory(drive);
    finish(library, library.createProfile("Extern", {}, ChosenFolder::at(drive)));
    openProfile(library, {{1, {"Eins"}}});
    moveItem(drive, scratch("Ausgesteckt"));
    // An empty directory now stands where the drive was. The path exists again but holds nothing
    // of the profile, so its mere existence must not pass for the drive.
    createDirectory(drive);

    choose(menuOf("Kinderzimmer"), "Extern");
    EXPECT_TRUE(waitForText(&view, "Profil-Speicherort nicht verfügbar"));
    EXPECT_EQ(app.status(), "Profil-Speicherort nicht verfügbar");
    {
        // So it is after a restart, too.
        LibraryModel restarted;
        // A second library model plays the restarted program. It has to find the missing drive
        // from what was stored, not from what the first model remembers.
        const AppModel again{restarted, cards};
        waitUntilIdle(restarted);
        EXPECT_EQ(again.status(), "Profil-Speicherort nicht verfügbar");
    }
    choose(menuOf("Extern"), "Kinderzimmer");
    EXPECT_EQ(app.status(), "Lokales Profil Kinderzimmer geöffnet");

    // Pulled before the library heard of it: the next command says so, and so does the line until a card
    // is back.
    CardOnItsOwnDisk card({{1, {"Eins"}}});
    library.openRoot(card.mountPoint());
    idle();
    card.pull(false);
    click(&view, "Ordner anlegen");
    // takeError() also dismisses the message; left standing, it would fail the test in TearDown().
    EXPECT_EQ(takeError(), LibraryError(LibraryError::cardRemoved).message());
    EXPECT_EQ(app.status(), "SD-Karte wurde entfernt");
    // Only now is the removal announced. The line already says so, and the late news must not turn
    // it into anything else.
    volumes().unmount(card.mountPoint());
    idle();
    EXPECT_EQ(app.status(), "SD-Karte wurde entfernt");
    makeCard({{1, {"Eins"}}}, "KARTE");
    EXPECT_TRUE(waitUntil([&] { return app.status() == "Brumelo-SD „KARTE“ erkannt"; }))
        << app.status().toStdString();
}

TEST_F(Browser, SaysThatACardPulledWhileItIsReadIsGoneAndNotThatItIsReady)
{
    CardOnItsOwnDisk card({{3, {"Eins"}}});
    ASSERT_TRUE(waitForText(&view, "Wahrscheinliche Brumelo-Karte"));
    // The held turn puts the pull between the click and the read, so the read is sure to meet a
    // card that is no longer there.
    SerialQueue::Turn busy = await(library.queue().enter());
    click(&view, "Öffnen");
    card.pull(false);
    busy.reset();
    EXPECT_TRUE(waitUntil([&] { return !library.rootURL(); }));
    idle();
    EXPECT_EQ(app.status(), "SD-Karte wurde entfernt");
}

TEST_F(Browser, NamesSortsAndDeletesFolders)
{
    // Folder 2 has no tracks, which the page for an empty folder further down needs.
    const Path card = openCard(library, {{1, {"Eins"}}, {2, {}}});
    click(&view, "Bearbeiten");
    QLineEdit *name = find<QLineEdit>(&view, "folderName");
    // The blanks around the name must not be saved: the sidebar is later expected to show "Teil
    // 10" without them.
    type(name, "  Teil 10 ");
    QTest::keyClick(name, Qt::Key_Return);
    idle();
    EXPECT_EQ(app.status(), "Ordnername gespeichert");

    click(&view, "Bearbeiten");
    // The text is typed but not confirmed with Return. Choosing another folder hides the field and
    // drops the text, which is why the folder is still called "Teil 10" below.
    type(name, "Verworfen");
    clickSidebar("Ordner 02");
    EXPECT_FALSE(name->isVisible());
    EXPECT_THAT(shownText(&view), HasText("Nicht-MP3-Dateien werden mit FFmpeg konvertiert."));
    snapshot(&view, "library-empty-folder");

    EXPECT_THAT(entriesOf(sidebarMenu("Ordner 02")), ElementsAre("Ordner benennen…", "Ordner löschen"));
    choose(sidebarMenu("Ordner 02"), "Ordner benennen…");
    FolderNameEditor *sheet = waitForSheet<FolderNameEditor>();
    type(find<QLineEdit>(sheet), "teil 9");
    snapshot(sheet, "library-folder-name");
    QTest::keyClick(find<QLineEdit>(sheet), Qt::Key_Return);
    idle();

    choose(menuOf("Ordner sortieren"), "Name");
    // Case does not count and digits compare as numbers, so 9 comes before 10. Comparing character
    // by character would put "Teil 10" first.
    EXPECT_THAT(sidebarTitles().first(2), ElementsAre("teil 9", "Teil 10"));
    // Folder 2 was selected in the second row and has moved to the first, so the selected row has
    // to change with it.
    EXPECT_EQ(sidebar()->currentIndex().row(), 0) << "the selection stays with its folder";
    // The key follows the order on screen: below folder 2 now stands folder 1.
    QTest::keyClick(sidebar(), Qt::Key_Down);
    EXPECT_EQ(library.selectedFolder(), 1);

    choose(sidebarMenu("Teil 10"), "Ordner löschen");
    EXPECT_FALSE(itemExists(card / "01"));
}

TEST_F(Browser, SwitchesBetweenCardAndArchive)
{
    openProfile(library, {{1, {"Eins"}}, {2, {"Zwei"}}});
    click(&view, "Archiv");
    EXPECT_THAT(shownText(&view), HasText("Das Archiv ist leer."));

    // A directory in the archive becomes a collection, shown without its leading number, while a
    // file lying directly in the archive counts as a single title. Both are written without the
    // library's knowledge, so a rescan has to follow.
    makeTracks(library.writableArchiveURL() / "12 — Tiere", {"Muh"});
    makeTracks(library.writableArchiveURL(), {"Lose"});
    rescan(library);
    EXPECT_THAT(sidebarTitles(), ElementsAre("Einzelne Titel", "Titel · 1", "Sammlungen", "Tiere"));
    // Rows 0 and 2 are headings, which makes row 3 the collection.
    EXPECT_THAT(sidebar()->model()->index(3, 0).data(Qt::AccessibleDescriptionRole).toString().toStdString(),
                testing::StartsWith("1 Track · "));
    clickSidebar("Tiere");
    snapshot(&view, "library-archive");
    choose(menuOf("Ganze Sammlung einem Ordner zuweisen…"), "02 · Ordner 02");
    EXPECT_EQ(app.status(), "Sammlung „Tiere“ Ordner 02 zugewiesen");

    choose(menuOf("Sammlungen sortieren"), "Absteigend sortieren");
    click(&view, "SD-Karte");
    // Descending order puts folder 2 first, and it is the one that opens. It holds its own "Zwei"
    // followed by "Muh" from the assigned collection; ascending order would have led to "Eins".
    EXPECT_THAT(columnTexts(title), ElementsAre("Zwei", "Muh")) << "the first folder of the present order";
    EXPECT_THAT(sidebar()->model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString().toStdString(),
                testing::StartsWith("Ordner 02 · 2 Tracks · "));
}

// A sync refuses two names that a card would take for one; the folder shows both, to rename one.
TEST_F(Browser, ShowsBothFilesWhoseNamesDifferOnlyInUnicodeForm)
{
    openProfile(library, {{1, {"Eins"}}});
    const Path system = *library.rootURL() / "mp3";
    createDirectories(system);
    // This name has ü as one character, the next one as u with a combining diaeresis. They look
    // alike but are two files here.
    makeTaggedMP3(system / "Gr\u00fc\u00dfe.mp3");
    makeTaggedMP3(system / "Gru\u0308\u00dfe.mp3");
    rescan(library);
    clickSidebar("mp3 · 2 Tracks");
    // Both rows would read the same, so each one spells out its code points. The order of the two
    // is left open, and the tooltip below is therefore compared with the text of its own row.
    EXPECT_THAT(columnTexts(number),
                testing::UnorderedElementsAre("Gr\u00fc\u00dfe.mp3 (ü als U+00FC)",
                                              "Gr\u00fc\u00dfe.mp3 (ü als U+0075 U+0308)"));
    EXPECT_EQ(table()->model()->index(1, number).data(Qt::ToolTipRole), columnTexts(number)[1]);
    snapshot(&view, "library-unicode-forms");
}

TEST_F(Browser, SwitchesAndDeletesProfiles)
{
    // Qt reads an ampersand in a button or menu text as the mark of a shortcut, so this name also
    // checks that it is found and shown whole.
    const LibraryProfile first = openProfile(library, {}, "Anna & Ben");
    openProfile(library, {}, "Clara");
    choose(menuOf("Clara"), "Anna & Ben");
    EXPECT_EQ(app.status(), "Lokales Profil Anna & Ben geöffnet");

    choose(menuOf("profiles"), "Profil löschen…");
    answerPrompt("Abbrechen");
    idle();
    EXPECT_TRUE(library.profile(first.id));
    choose(menuOf("profiles"), "Profil löschen…");
    answerPrompt("Profil und lokale Dateien in den Papierkorb verschieben");
    idle();
    EXPECT_EQ(app.status(), "Profil Anna & Ben gelöscht");
    // Deleting the open profile opens no other: Clara is offered, but the button reads "Profile",
    // and the entries that rename or delete the open profile are gone.
    EXPECT_THAT(entriesOf(menuOf("Profile")),
                ElementsAre("Lokale Profile", "Clara", "", "Einrichtung erneut anzeigen…",
                            "Lokales Profil erstellen…", "Profile verwalten…"));
}

/// Tabs from the button that adds a folder into the list, and tells whether that changed its look.
bool showsFocusWhenTabbedInto(QAbstractItemView *list, QWidget *view)
{
    // A selected row would have a look of its own, and the comparison could then no longer be put
    // down to the focus.
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    const QImage unfocused = list->viewport()->grab().toImage();
    findButton(view, "Ordner anlegen")->setFocus();
    // The limit makes a list that Tab cannot reach fail the test instead of looping for ever.
    for (int step = 0; step < 20 && !list->hasFocus(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(list->hasFocus());
    return list->viewport()->grab().toImage() != unfocused;
}

TEST_F(Browser, ShowsTheFocusOfTheListsBeforeAnythingIsSelected)
{
    openCard(library);
    EXPECT_TRUE(showsFocusWhenTabbedInto(sidebar(), &view)) << "folders";
    openCard(library, {{1, {"Eins", "Zwei"}}});
    // The folder is shown through the model, because a click into the table could select a row.
    library.showFolder(1);
    settle();
    EXPECT_TRUE(showsFocusWhenTabbedInto(table(), &view)) << "tracks";
}

TEST_F(Browser, FitsEveryWindow)
{
    openProfile(library);
    const QStringList albums{"Die kleine Hexe", "Gute-Nacht-Lieder",
                             "Pettersson und Findus – Aufruhr im Gemüsebeet", "Bewegungslieder",
                             "Der Räuber Hotzenplotz"};
    const QStringList titles{"Die kleine Hexe hat Ärger",
                             "Heia, Walpurgisnacht!",
                             "Rachepläne",
                             "Führen Sie Besen?",
                             "Gute Vorsätze",
                             "",
                             "Wirbelwind",
                             "Vorwärts, mein Söhnchen"};
    // Each folder gets one track fewer than the one before, from eight down to four. The sixth
    // title is empty and the fourth folder has no covers, so the gaps show up in the pictures too.
    for (int folder = 0; folder < albums.size(); ++folder) {
        for (int track = 0; track < titles.size() - folder; ++track)
            makeFile(*library.rootURL() / numberedFolderName(folder + 1) / trackFileName(track),
                     taggedMP3({.title = titles[track],
                                .artist = titles[track].isEmpty() ? "" : "Otfried Preußler",
                                .album = albums[folder]},
                               folder == 3 ? QByteArray()
                                           : coverImage(QColor::fromHsv(folder * 67 + 20, 130, 220)),
                               silentAudio().repeated(300 + 97 * track)));
    }
    createDirectory(*library.rootURL() / "07");
    rescan(library);
    library.showFolder(1);
    clickRowButton(1, TrackDelegate::RowButton::play);
    ASSERT_TRUE(waitUntil([&] { return view.player().isPlaying(); }));
    // The same title is typed again and the editor stays open, so the picture shows a cell being
    // edited while a track plays.
    typeInto(3, title, titles[3]);
    settle();
    snapshot(&view, "library-folder");
    EXPECT_FALSE(table()->isColumnHidden(album));

    // What the smallest main window leaves.
    const QSize smallest(810, 560);
    // expandedTo() takes the larger value of each dimension, so this holds only if the hint
    // exceeds the size in neither. A hint of 900 by 500 would give 900 by 560 and fail.
    EXPECT_EQ(view.minimumSizeHint().expandedTo(smallest), smallest);
    show(view, smallest);
    snapshot(&view, "library-small");
    // The right edge of the buttons must lie inside the viewport, or they could be reached only by
    // scrolling sideways.
    EXPECT_LE(table()->columnViewportPosition(buttons) + table()->columnWidth(buttons),
              table()->viewport()->width());
    EXPECT_TRUE(findButton(&view, "Audioeditor"));

    finish(library, library.renameProfile(*library.activeProfileID(),
                                          "Die Musikbox im Kinderzimmer von Anna und Ben"));
    show(view, {760, 560});
    // With the long name and 50 pixels less, the buttons have moved into one menu; "Audioeditor"
    // was still a button of its own at 810.
    EXPECT_THAT(entriesOf(menuOf("Aktionen")),
                ElementsAre("Mit SD-Karte synchronisieren…", "Audioeditor", "SD-Karte direkt öffnen…"));
    show(view, {1500, 860});
    snapshot(&view, "library-large");
}

TEST(SplitViews, KeepTheirLimitsAndTheChosenWidth)
{
    // Drags the handle between the two panes to a position given in the splitter's coordinates and
    // returns the resulting sizes. The move event is built by hand because a splitter handle
    // follows the mouse only while the event reports the left button as held.
    const auto drag = [](QSplitter &split, int position) {
        QSplitterHandle *handle = split.handle(1);
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        const QPoint target = handle->mapFromParent(QPoint(position, 5));
        QMouseEvent move(QEvent::MouseMove, target, handle->mapToGlobal(target), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton);
        return split.sizes();
    };
    const Setting<double> &width = librarySettings::folderSidebarWidth;

    PersistentFolderSplitView folders(width, new QWidget, new QWidget);
    show(folders, {1200, 300});
    EXPECT_EQ(folders.sizes()[0], 285);
    EXPECT_EQ(drag(folders, 100)[0], 220);
    EXPECT_EQ(drag(folders, 600)[0], 520);
    // The reopened view reads the stored width, so the value must have arrived there first.
    ASSERT_TRUE(waitUntil([&] { return width.get() == 520; }));

    PersistentFolderSplitView reopened(width, new QWidget, new QWidget);
    show(reopened, {700, 300});
    // A narrow window squeezes the sidebar to 220 but must not overwrite the chosen 520, which
    // comes back as soon as there is room.
    EXPECT_EQ(reopened.sizes()[0], 220);
    show(reopened, {1200, 300});
    EXPECT_EQ(reopened.sizes()[0], 520);

    PersistentTrailingSplitView actions(librarySettings::trackActionsWidth, new QWidget, new QWidget);
    show(actions, {1000, 300});
    // Here the second pane is the limited one. A handle at 100 would leave it about 900, cut to
    // 360; at 990 it would get about 10, raised to 190.
    EXPECT_EQ(drag(actions, 100)[1], 360);
    EXPECT_EQ(drag(actions, 990)[1], 190);
    show(actions, {450, 300});
    // In a window this narrow the first pane keeps 320 and the second gets what is left.
    EXPECT_EQ(actions.sizes()[0], 320);
}

TEST(FolderOrder, BreaksTiesByAscendingNumber)
{
    // The size is put into the folder's only track, as a folder's size comes from its tracks.
    const auto folder = [](int number, const char *name, qint64 size, qint64 modified) {
        MusicTrack track;
        track.fileSizeBytes = size;
        return MusicFolder{number, {}, {track}, name, QDateTime::fromSecsSinceEpoch(modified), {}};
    };
    const std::vector folders{folder(1, "Teil 10", 5, 30), folder(2, "teil 2", 9, 10),
                              folder(3, "Teil 9", 5, 20)};
    // Folders 1 and 3 share the size 5. Descending by size gives 2, 1, 3 and not 2, 3, 1, since a
    // tie goes by ascending number in either direction. An unknown option falls back to the
    // number.
    const std::pair<FolderOrder, QString> cases[] = {
        {{"unknown", true}, "123"}, {{"number", false}, "321"}, {{"name", true}, "231"},
        {{"size", true}, "132"},    {{"size", false}, "213"},   {{"modified", false}, "132"},
    };
    for (const auto &[order, expected] : cases) {
        QString numbers;
        for (const MusicFolder *item : sortedItems(folders, order))
            numbers += QString::number(item->number);
        EXPECT_EQ(numbers, expected) << order.option.toStdString();
    }
}

TEST(CoverEditTarget, TakesEachValueFromTheFirstTrackThatHasIt)
{
    const MusicTrack bare{{.artist = "Solo"}, "/a/007.mp3", 0, {}, {}};
    const MusicTrack tagged{{.albumArtist = "Chor", .musicBrainzReleaseID = "id"}, "/a/008.mp3", 0, {}, {}};
    const auto texts = [](const CoverEditTarget &target) {
        return QStringList{target.title, target.artist, target.album, target.releaseID};
    };
    // "Chor" wins although the first track has the artist "Solo": an album artist on any track
    // goes before a track artist. Without album tags, title and album come from the directory
    // name, less its number.
    EXPECT_THAT(texts(makeCollectionCoverTarget({"/a/07 — Sommer", {bare, tagged}, {}})),
                ElementsAre("Sommer", "Chor", "Sommer", "id"));
    // A track without a title goes by its file name without the extension, and its missing album
    // stays empty.
    EXPECT_THAT(texts(makeTrackCoverTarget(bare)), ElementsAre("007", "Solo", "", ""));
}

} // namespace
} // namespace brumelo::test
