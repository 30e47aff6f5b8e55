/*
 * Takes picked files through the import review sheet and checks what arrives in folder 1 or the
 * archive. A test presents the sheet, presses one of its buttons and then waits for the app's
 * status or a text in the sheet, since checking, converting and writing go on in the background.
 * Folder 1 starts with one track, so imported files begin at 002.mp3.
 */
#include "ImportTest.h"
#include "audiofiles/AudioCheck.h"
#include "import/AudioImportReviewView.h"
#include "support/platform/FailingFileSystem.h"

namespace brumelo::test {
namespace {

const QString reencodeButton = "Auffällige Dateien neu encodieren und importieren";
const auto firstFolder = LibraryImportDestination::folder(1);

struct Review : ImportTest
{
    void SetUp() override { openProfile(library, {{1, {"Eins"}}}); }

    bool waitForStatus(const QString &status)
    {
        return waitUntil([&] { return app.status() == status; });
    }
};

TEST_F(Review, ReencodesOnlyWhatIsFlaggedAndKeepsTheNames)
{
    // The two files named Lied.mp3 collide in the archive, so one of them becomes "Lied (2).mp3".
    // The WAV file gets no verdict but is converted all the same.
    const Paths picked = {makeTone(scratch("Gut.MP3")), makeSuspiciousMP3(scratch("a/Lied.mp3")),
                          makeDamagedMP3(scratch("b/Lied.mp3")), makeTone(scratch("Welle.wav"))};
    const QByteArray damaged = readFile(picked[2]);
    auto *sheet = present<AudioImportReviewView>(picked, LibraryImportDestination::unassigned());
    EXPECT_FALSE(findButton(sheet, "Importieren")->isEnabled());

    click(sheet, reencodeButton);
    EXPECT_EQ(rowsOf(sheet), (QStringList{"Gut.MP3: Technisch lesbar", "Lied.mp3: Auffällige Parameter",
                                          "Lied.mp3: Dekodierfehler", "Welle.wav: "}));

    ASSERT_TRUE(waitForStatus("4 Audiodatei(en) importiert"));
    EXPECT_FALSE(openSheet<AudioImportReviewView>());
    EXPECT_EQ(treeOf(archive()), (QStringList{"Gut.mp3", "Lied (2).mp3", "Lied.mp3", "Welle.mp3"}));
    // A healthy MP3 is copied byte for byte, and its extension becomes lower case.
    EXPECT_EQ(readFile(archive() / "Gut.mp3"), readFile(picked[0]));
    EXPECT_EQ(AudioCheckResult::checkFile(archive() / "Lied (2).mp3").health, AudioHealth::healthy);
    EXPECT_EQ(readFile(picked[2]), damaged);
}

TEST_F(Review, ImportsFlaggedFilesUnchangedAlsoAfterClosing)
{
    const Path damaged = makeDamagedMP3(scratch("Kaputt.mp3"));
    auto *sheet = present<AudioImportReviewView>(Paths{damaged, makeTone(scratch("Lied.flac"))}, firstFolder);
    // Closing straight after the click must not stop the import. The damaged MP3 arrives as it is,
    // while the FLAC file has to be converted.
    click(sheet, "Importieren");
    click(sheet, "Abbrechen");

    ASSERT_TRUE(waitForStatus("2 Audiodatei(en) importiert"));
    EXPECT_EQ(readFile(folder() / "002.mp3"), readFile(damaged));
    EXPECT_NEAR(decodedSeconds(folder() / "003.mp3"), 1, 0.1);
}

TEST_F(Review, AFailureAfterClosingIsStillReported)
{
    QString reported;
    setUnhandledErrorHandler([&](const QString &message) { reported = message; });
    // The handler refers to a local variable, so it has to be removed before that goes out of
    // scope.
    const auto forget = qScopeGuard([] { setUnhandledErrorHandler({}); });
    // Holds the conversion until the sheet is gone, then makes it fail.
    scriptConversions(gate() + "exit 1");
    auto *sheet = present<AudioImportReviewView>(Paths{makeFile(scratch("Lied.wav"))}, firstFolder);
    click(sheet, "Importieren");
    ASSERT_TRUE(waitAtGate());
    const QPointer closing(sheet);
    click(sheet, "Abbrechen");
    ASSERT_TRUE(waitUntil([&] { return !closing; }));
    openGate();
    settle();

    EXPECT_THAT(reported, HasText("ffmpeg ist fehlgeschlagen"));
    EXPECT_EQ(app.status(), "Bereit");
}

TEST_F(Review, SaysThatItWritesOnceTheChecksAreOver)
{
    // The copy has arrived in its working folder and waits for the disk.
    HeldFlushes slowDisk(
        [](const Path &renamed) { return fileName(renamed.parent_path()).startsWith(".brumelo-import-"); });
    auto *sheet = present<AudioImportReviewView>(Paths{makeTone(scratch("Lied 3.mp3"))}, firstFolder);
    click(sheet, "Importieren");
    // While the flush is held the import cannot finish, so the text about writing is sure to be
    // seen.
    ASSERT_TRUE(waitUntil([&] { return slowDisk.isHolding(); }));
    EXPECT_TRUE(waitForText(sheet, "Schreibe 1 Datei in Ordner 01…"));
    EXPECT_THAT(shownText(sheet), testing::Not(HasText("Prüfe")));
    snapshot(sheet, "import-review-writing");

    slowDisk.release();
    ASSERT_TRUE(waitForStatus("1 Audiodatei(en) importiert")) << app.status().toStdString();
    EXPECT_THAT(titlesIn(folder()), testing::SizeIs(2));
}

TEST_F(Review, StaysOpenWhenTheFolderIsFull)
{
    // 255 tracks fill the folder, so neither file fits, and the sheet has to stay usable for
    // another try.
    makeTracks(folder(), QStringList(255, "Titel"));
    auto *sheet = present<AudioImportReviewView>(
        Paths{makeSuspiciousMP3(scratch("Lied.mp3")), makeTone(scratch("Welle.wav"))}, firstFolder);
    click(sheet, reencodeButton);

    ASSERT_TRUE(waitForText(sheet, "Pro Ordner sind maximal 255 Tracks möglich."));
    snapshot(sheet, "import-review");
    EXPECT_TRUE(findButton(sheet, "Importieren")->isEnabled());
    EXPECT_EQ(treeOf(folder()).size(), 255);
    EXPECT_EQ(app.status(), "Bereit");
}

TEST_F(Review, WithoutFFmpegEveryMP3IsFlaggedAndNoneReencoded)
{
    // Without ffmpeg nothing can be decoded, so even an intact MP3 gets the verdict of a damaged
    // one.
    removeItem(resourcesFolder() / "ffmpeg");
    auto *sheet = present<AudioImportReviewView>(Paths{makeTaggedMP3(scratch("Lied.mp3"))}, firstFolder);
    click(sheet, reencodeButton);

    ASSERT_TRUE(waitForText(sheet, "FFmpeg fehlt unter „" + toText(resourcesFolder() / "ffmpeg") + "“."));
    EXPECT_EQ(rowsOf(sheet), QStringList{"Lied.mp3: Dekodierfehler"});
    EXPECT_EQ(treeOf(folder()), QStringList{"001.mp3"});
}

TEST_F(Review, ClosingDuringTheCheckIsHarmless)
{
    // Here ffmpeg does nothing but wait, which keeps the check running while the sheet closes.
    scriptTool("ffmpeg", gate());
    auto *sheet = present<AudioImportReviewView>(Paths{makeTaggedMP3(scratch("Lied.mp3"))}, firstFolder);
    ASSERT_TRUE(waitAtGate());
    click(sheet, "Abbrechen");
    openGate();
    settle();
    EXPECT_FALSE(app.showError());
}

} // namespace
} // namespace brumelo::test
