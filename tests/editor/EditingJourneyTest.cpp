/*
 * Plays whole sessions in the audio editor: adding sources, cutting and arranging regions,
 * exporting, switching projects and moving by keyboard. Actions go through the widgets, and the
 * outcome is read from the cards, the stored projects and the exported MP3 files. Test sources are
 * rows of one-second tones, so the frequencies in a file tell which seconds of which source it
 * holds. A new editor is built from what the previous one stored, which stands for a restart.
 */
#include "EditorJourney.h"
#include "editor/views/RegionList.h"
#include "editor/views/SourcePickers.h"
#include "support/audiofiles/AudioFixtures.h"
#include "widgets/look/Icons.h"

#include <QTreeWidget>

namespace brumelo::test {
namespace {

TEST_F(EditorJourney, CutsTrimsJoinsAndReordersAndExportsAfterARestart)
{
    startProject({makeTones(scratch("Der Mond.wav"), {300, 500, 700, 900, 1100, 1300}),
                  makeTones(scratch("Die Sonne.flac"), {1500, 1700})});
    editor->resize(1000, 1100);
    press("Schneiden");
    // While cutting is on, the cut falls where the mouse is pressed, and the move to 0.9 has no
    // effect. Each waveform spans the whole six-second source, so the three presses cut at 2, 3
    // and 4 seconds. Each cut adds a card: 2 + 3 = 5.
    drag(0, 2 / 6.0, 0.9);
    drag(1, 3 / 6.0, 3 / 6.0);
    drag(2, 4 / 6.0, 4 / 6.0);
    ASSERT_EQ(regionCards().size(), 5);
    QTest::mouseMove(find<WaveformView>(card(3)), {800, 40});
    snapshot(editor.get(), "editor-cutting");
    // The button changes its caption while cutting is on. Without this second press the drag below
    // would cut instead of trim.
    press("Schneiden aktiv");

    // Card 2 (3 to 4 s) joins card 1 (2 to 3 s) to form 2 to 4 s. The cards below it move up by
    // one index.
    trigger(find<QMenu>(card(2)), "Mit vorherigem Abschnitt verbinden");
    // Pulls the start of the first region from 0 to 1 second, which leaves only the 500 Hz tone.
    drag(0, 0, 1 / 6.0);
    EXPECT_EQ(enterTime(2, "regionEnd", "5"), "5,00");
    // Text that gives no finite number leaves the last valid time in place.
    for (const char *refused : {"inf", "nan", "1e999", "drei", ""})
        EXPECT_EQ(enterTime(2, "regionEnd", refused), "5,00");
    // The second source lasts two seconds, so a later end is cut back to 2,00.
    EXPECT_EQ(enterTime(3, "regionEnd", "12,5"), "2,00");
    type(find<QLineEdit>(card(3), "regionTitle"), "Vorspann");
    // Card 3 goes to place 2, then card 0 to place 1. The order is now 700/900, 500, 1500/1700,
    // 1100, as the export below must show.
    click(card(3), "Nach oben");
    click(card(0), "Nach unten");
    press("Bibliothek");
    settle();

    openEditor();
    EXPECT_THAT(shownText(editor.get()), HasText("2 Quelldatei(en) · 4 Abschnitte · zuletzt geändert"));
    press("Öffnen");
    press("Exportieren…");
    ASSERT_TRUE(
        waitForText(editor.get(), "4 MP3-Datei(en) exportiert nach Kinderzimmer › Ordner 01 · Ordner 01"));
    // The number of tones is also the expected length in seconds: {700, 900} lasts two, {500}
    // lasts one.
    const std::vector<Tones> expected{{700, 900}, {500}, {1500, 1700}, {1100}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(tonesOf(folder() / trackFileName(index)), expected[index]);
        EXPECT_NEAR(decodedSeconds(folder() / trackFileName(index)), expected[index].size(), 0.05);
    }

    pick(find<QComboBox>(editor.get(), "exportDestination"), "Archiv");
    pick(find<QComboBox>(editor.get(), "exportForm"), "Ein MP3-Mix");
    press("Exportieren…");
    snapshot(editor.get(), "editor-exporting");
    ASSERT_TRUE(waitForText(editor.get(), "1 MP3-Datei(en) exportiert nach Kinderzimmer › Archiv"));
    snapshot(editor.get(), "editor-exported");
    const Path mix = library.writableArchiveURL() / "Audioeditor Export.mp3";
    EXPECT_EQ(tonesOf(mix), Tones({700, 900, 500, 1500, 1700, 1100}));
    // The four regions last 2 + 1 + 2 + 1 = 6 seconds.
    EXPECT_NEAR(decodedSeconds(mix), 6, 0.05);
    EXPECT_EQ(app.status(), "1 MP3-Datei(en) exportiert nach Kinderzimmer › Archiv");
    EXPECT_FALSE(openSheet<PromptSheet>());
}

TEST_F(EditorJourney, AFileThatCannotBeReadIsNamedAndTheOthersAreAdded)
{
    startProject({makeTones(scratch("a.wav"), {300}), makeFile(scratch("kaputt.mp3")),
                  makeTones(scratch("c.wav"), {500})});
    const QString message = "kaputt.mp3: Die Audiodatei konnte nicht nach MP3 konvertiert werden.";
    EXPECT_THAT(shownText(editor.get()), HasText(message));
    // The editor shows the same message as the prompt and drops it once the prompt is answered.
    EXPECT_EQ(answerPrompt("OK").message, message);
    EXPECT_FALSE(shownText(editor.get()).contains(message));

    // The regions of a.wav and c.wav are left. The first press removes the one from c.wav, so card
    // 0 is still "a"; the second removes that too.
    press("Abschnitt entfernen");
    EXPECT_EQ(find<QLineEdit>(card(0), "regionTitle")->text(), "a");
    press("Abschnitt entfernen");
    EXPECT_THAT(shownText(editor.get()), HasText("Keine Audiodateien"));
    snapshot(editor.get(), "editor-empty");
}

TEST_F(EditorJourney, ASourceBeingReadCannotBeExportedAndStaysWithItsProject)
{
    openEditor();
    snapshot(editor.get(), "editor-start");
    chooser.answerWith({makeTones(scratch("a.wav"), {300, 500})});
    const Path gate = scratch("gate");
    // Must come before the files are added, since reading them starts ffmpeg at once.
    holdFFmpegUntil(gate);
    press("Audiodateien hinzufügen…");
    enterName("Erstes");
    ASSERT_TRUE(waitForText(editor.get(), "Wellenform wird gelesen: a.wav"));
    EXPECT_FALSE(findButton(editor.get(), "Exportieren…")->isEnabled());
    snapshot(editor.get(), "editor-reading");

    press("Projekte");
    press("Neues Projekt…");
    enterName("Zweites");
    makeFile(gate);
    // Asking for the cards settles first. With the gate now there, the held read finishes here,
    // before the stored projects are examined.
    EXPECT_TRUE(regionCards().isEmpty());
    for (const StoredEditorProject &stored : loadStoredEditorProjects()) {
        // The region belongs to "Erstes", where the read began, though "Zweites" was open when it
        // ended. Its end of 2 is the length of the two tones.
        ASSERT_EQ(stored.project.regions.size(), stored.project.name == "Erstes" ? 1U : 0U);
        EXPECT_TRUE(stored.project.regions.empty() || stored.project.regions[0].end == 2);
    }
}

TEST_F(EditorJourney, StartsFromLibraryTracksAndRenamesAndDeletesTheProject)
{
    for (const int index : {0, 1, 2}) {
        makeTone(folder() / trackFileName(index),
                 {.options = {"-metadata", QString("title=Lied %1").arg(index + 1), "-metadata",
                              "album=Gute Nacht", "-metadata", "artist=Oma"}});
    }
    makeTone(library.writableArchiveURL() / "Regen.mp3");
    rescan(library);
    openEditor();
    press("Tracks aus der Musikbibliothek…");
    auto *picker = waitForSheet<AudioEditorLibraryPicker>();
    EXPECT_FALSE(findButton(picker, "Hinzufügen")->isEnabled());
    auto *list = find<QTreeWidget>(picker);
    // The album row is clicked ahead of its track but does not count as a choice, so "Regen" and
    // "Lied 2" make two. A rescan after each click must not lose what was chosen.
    for (const char *text : {"Regen", "01 · Gute Nacht · 3 Tracks", "Lied 2"}) {
        const auto items = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << text;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        rescan(library);
    }
    EXPECT_THAT(shownText(picker), HasText("2 ausgewählt"));
    snapshot(picker, "editor-picker");
    click(picker, "Hinzufügen");
    snapshot(waitForSheet<ProjectNamePrompt>(), "editor-name");
    enterName(" Abends ");
    // "Regen" was clicked first yet comes second, so the order of the clicks does not decide the
    // order of the regions.
    EXPECT_EQ(find<QLineEdit>(card(0), "regionTitle")->text(), "Lied 2");
    EXPECT_EQ(find<QLineEdit>(card(1), "regionTitle")->text(), "Regen");

    press("Projekte");
    press("Projekt umbenennen");
    // enterName() returns what the prompt held beforehand, which shows that the blanks around "
    // Abends " were dropped.
    EXPECT_EQ(enterName("Nachts"), "Abends");
    // The second track is "Lied 2", which the project already uses, so the editor points to that
    // project.
    openEditor({library.folder(1)->tracks[1]});
    EXPECT_THAT(shownText(editor.get()),
                HasText("Diese Auswahl ist bereits in einem Projekt enthalten:\nNachts\n2 Quelldatei(en)"));
    snapshot(editor.get(), "editor-selection");

    QMenu *rowMenu = find<QMenu>(find<QWidget>(editor.get(), "projectRow"));
    EXPECT_EQ(findEntry(rowMenu, "Projekt löschen…")->icon().pixmap(16).toImage(),
              symbolIcon("trash", brumelo::Tone::danger).pixmap(16).toImage())
        << "It is marked as every entry that deletes.";
    press("Projekt löschen");
    answerPrompt("Projekt löschen");
    EXPECT_TRUE(waitForText(editor.get(), "Noch keine Projekte"));
    EXPECT_TRUE(treeOf(editorProjectsDirectory()).isEmpty());
    // Deleting the project removes its stored file only; the three tracks in the folder stay.
    EXPECT_EQ(treeOf(folder()).size(), 3);
}

TEST_F(EditorJourney, EveryRegionOfALongListCanBeReachedByKeyboard)
{
    // The audio file is never made: the stored peaks and length are enough to show the project.
    // Twelve regions of 3000 seconds fill the 36,000.
    const EditorSource source{QUuid::createUuid(), scratch("a.mp3"), 36'000, Peaks(1000, 0.5)};
    EditorProject project{QUuid::createUuid(), "Lang", {source}, {}, QDateTime::currentDateTime()};
    for (int index = 0; index < 12; ++index)
        project.regions.push_back(
            {QUuid::createUuid(), source.id, index * 3000.0, (index + 1) * 3000.0, QString::number(index)});
    saveEditorProject(project);
    openEditor();
    press("Öffnen");
    // Only some of the twelve cards exist as widgets at a time. Tab has to bring the others into
    // being, which is what the loop below tests.
    EXPECT_LT(regionCards().size(), 6);

    find<RegionList>(editor.get())->setFocus();
    QString titles;
    QString startsOf;
    // The walk ends at the preview button. The limit of 200 steps turns a focus that goes round in
    // circles into a failed test instead of an endless one.
    for (int step = 0; step < 200 && QApplication::focusWidget()->objectName() != "previewButton"; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget()->objectName() == "regionTitle")
            titles += qobject_cast<QLineEdit *>(QApplication::focusWidget())->text() + ' ';
        if (QApplication::focusWidget()->objectName() == "regionStart")
            startsOf += QApplication::focusWidget()->accessibleDescription() + ' ';
    }
    EXPECT_EQ(titles, "0 1 2 3 4 5 6 7 8 9 10 11 ");
    // Every card has a field "Start"; a screen reader hears which region's it is.
    EXPECT_EQ(startsOf, titles);
    snapshot(editor.get(), "editor-long");

    // The pressed button keeps the focus until it is disabled at the top, and its card stays in view.
    RegionCard *moved = regionCards().last();
    // The same button is pressed eleven times, from place 11 to place 0, so the moved card must
    // keep its widget through every reordering.
    QAbstractButton *up = findButton(moved, "Nach oben");
    up->setFocus();
    for (int step = 0; step < 11; ++step) {
        QTest::keyClick(up, Qt::Key_Space);
        EXPECT_FALSE(up->visibleRegion().isEmpty()) << step;
    }
    // Card 11 is now on top and the others follow: place 0 gives (0 + 11) % 12 = 11, place 1 gives
    // 0, place 2 gives 1. Only the cards that exist are compared.
    for (int index = 0; const RegionCard *shown : regionCards())
        EXPECT_EQ(find<QLineEdit>(shown, "regionTitle")->text(), QString::number((index++ + 11) % 12));
}

} // namespace
} // namespace brumelo::test
