/*
 * Follows an export from the editor into the library: importing renumbers tracks in the target
 * folder, sources may lie in that same folder, and the editor, the profile or the root can change
 * meanwhile. The tests first build the folder on disk, then export, then compare names and tones
 * of what is there. Where timing matters, ffmpeg is held back by a gate file or replaced by a
 * script, and this must happen before the export begins.
 */
#include "EditorJourney.h"
#include "support/audiofiles/AudioFixtures.h"

namespace brumelo::test {
namespace {

TEST_F(EditorJourney, TrashesTheVerySourcesThoughTheImportRenumberedThem)
{
    // The import closes the gap, and the export then takes the source's name.
    makeTones(folder() / "002.mp3", {300});
    makeTones(folder() / "003.mp3", {500, 700});
    rescan(library);
    openEditor({library.folder(1)->tracks[1]});
    press("Neues Projekt mit Auswahl…");
    enterName("Kürzer");
    // Starting at second 1 leaves only 700 Hz of the source, so an exported file can be told from
    // its original, which has 500 and 700.
    enterTime(0, "regionStart", "1");
    press("Originale behalten");
    press("Exportieren…");
    // This export turns 002 and 003 into 001 and 002 and adds its own file as 003. The source is
    // now 002, and its old name belongs to the export.
    EXPECT_EQ(answerPrompt("Behalten").title, "Originaldateien löschen?");
    EXPECT_THAT(shownText(card(0)), HasText("002.mp3"));

    press("Exportieren…");
    answerPrompt("Originale in den Papierkorb legen");
    ASSERT_TRUE(waitForText(editor.get(), "Quelle fehlt"));
    settle();
    ASSERT_EQ(treeOf(folder()), QStringList({"001.mp3", "002.mp3", "003.mp3"}));
    EXPECT_EQ(tonesOf(folder() / "001.mp3"), Tones({300}));
    EXPECT_EQ(tonesOf(folder() / "002.mp3"), Tones({700}));
    EXPECT_EQ(tonesOf(folder() / "003.mp3"), Tones({700}));
    ASSERT_EQ(treeOf(trashedFiles()).size(), 1);
    // The trash holds the uncut source with both tones. Going by the old name 003 would have put
    // the export there instead.
    EXPECT_EQ(tonesOf(trashedFiles() / treeOf(trashedFiles()).first()), Tones({500, 700}));

    editor.reset();
    EXPECT_TRUE(loadStoredEditorProjects().at(0).project.sources.empty());
}

TEST_F(EditorJourney, ASourceIsFollowedWhenTheImportRenumbersAndThenFails)
{
    startProject({makeTones(folder() / "002.mp3", {300, 500})});
    press("Schneiden");
    // Pressing and releasing at one point cuts at second 1, so the export brings two files.
    drag(0, 0.5, 0.5);
    // The library has not seen these, so only the import finds the folder too full.
    for (std::size_t index = 2; index < maximumTrackCount; ++index)
        makeTaggedMP3(folder() / trackFileName(index));
    press("Exportieren…");
    EXPECT_EQ(answerPrompt("OK").message, "Pro Ordner sind maximal 255 Tracks möglich.");
    // The import renumbered the source from 002 to 001 before it failed, and the project must know
    // the new name all the same.
    EXPECT_THAT(shownText(card(0)), HasText("001.mp3"));
}

TEST_F(EditorJourney, AnExportFailsWhenAnotherProfileIsOpenedMeanwhile)
{
    startProject({makeTones(scratch("a.wav"), {300})});
    // Kept now, because folder() asks the library and will give the folder of the new profile
    // later on.
    const Path firstFolder = folder();
    holdFFmpegUntil(scratch("gate"));
    press("Exportieren…");
    // Nothing here may wait for all background work, since the rendering is held.
    await(library.createProfile("Auto"));
    await(library.scanFinished());
    await(library.createFolder());
    await(library.scanFinished());
    makeFile(scratch("gate"));

    EXPECT_EQ(answerPrompt("OK").message,
              "Das ausgewählte Exportziel ist nicht mehr verfügbar. Bitte wähle einen gültigen Ordner.");
    EXPECT_TRUE(treeOf(firstFolder).isEmpty());
    EXPECT_TRUE(treeOf(folder()).isEmpty());
    // A failed export leaves no working files behind either.
    EXPECT_TRUE(treeOf(temporaryFolder()).filter("brumelo-").isEmpty());
}

TEST_F(EditorJourney, AnExportOutlivesTheEditor)
{
    startProject({makeTones(scratch("a.wav"), {300})});
    press("Exportieren…");
    // Nothing is left to show the result, so success and failure have to arrive through the app.
    editor.reset();
    ASSERT_TRUE(waitUntil([&] { return app.status().contains("exportiert"); }));
    EXPECT_EQ(tonesOf(folder() / "001.mp3"), Tones({300}));

    openEditor();
    press("Öffnen");
    // Replaced only after the source was read, so it is the rendering that fails. What the script
    // writes to its error output ends up in the message.
    scriptTool("ffmpeg", "echo kaputt >&2; exit 1");
    press("Exportieren…");
    editor.reset();
    ASSERT_TRUE(waitUntil([&] { return app.showError(); }));
    EXPECT_EQ(app.errorMessage(), "ffmpeg ist fehlgeschlagen: kaputt");
}

TEST_F(EditorJourney, AFullFolderIsRefusedBeforeRendering)
{
    for (std::size_t index = 0; index < maximumTrackCount; ++index)
        makeTaggedMP3(folder() / trackFileName(index));
    rescan(library);
    startProject({makeTones(scratch("a.wav"), {300})});
    // If rendering began, this ffmpeg would fail with its own message. The one about the limit
    // shows that the folder was checked first.
    scriptTool("ffmpeg", "exit 1");
    press("Exportieren…");
    EXPECT_EQ(answerPrompt("OK").message, "Pro Ordner sind maximal 255 Tracks möglich.");
}

TEST_F(EditorJourney, ACardOpenedDirectlyOffersOnlyItsFolders)
{
    startProject({makeTones(scratch("a.wav"), {300})});
    makeTaggedMP3(scratch("KARTE/05/001.mp3"), {.album = "Gute Nacht"});
    library.openRoot(scratch("KARTE"));
    await(library.scanFinished());
    // The project was opened for folder 1 of the profile, which the card does not offer, so
    // exporting stays off until a folder is picked.
    EXPECT_THAT(shownText(editor.get()), HasText("Kein gültiges Exportziel ausgewählt"));
    EXPECT_FALSE(findButton(editor.get(), "Exportieren…")->isEnabled());

    auto *destination = find<QComboBox>(editor.get(), "exportDestination");
    EXPECT_EQ(destination->count(), 1);
    pick(destination, "05 · Gute Nacht");
    press("Exportieren…");
    EXPECT_TRUE(waitForText(editor.get(), "exportiert nach SD-Karte KARTE › Ordner 05 · Gute Nacht"));
}

} // namespace
} // namespace brumelo::test
