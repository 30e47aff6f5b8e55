/*
 * Repairs MP3 files through the compatibility sheet, or directly through `repairTracks`, and
 * compares folder and archive with bytes read beforehand. The fixture puts three tracks into
 * folder 1 and waits for their verdicts; a test then clicks the repair button and waits for the
 * summary. Scripted ffmpeg calls and injected file errors stop the repair at chosen points. A
 * track must end up either as it was, without a backup, or replaced with its original in the
 * archive.
 */
#include "ImportTest.h"
#include "import/AudioCompatibilityView.h"
#include "import/check/Reencoding.h"
#include "library/profiles/StorageLocations.h"
#include "support/platform/FailingFileSystem.h"

#include <QTest>
#include <QToolTip>

namespace brumelo::test {
namespace {

const QString repairButton = "Auswahl neu encodieren…";

struct Compatibility : ImportTest
{
    /// On a healthy, a suspicious and a damaged track, once they are checked.
    AudioCompatibilityView *presentChecked()
    {
        // The title shows up in this track's row; the rows of the other two fall back to 002 and
        // 003.
        makeTone(folder() / "001.mp3", {.options = {"-metadata", "title=Der Mond ist aufgegangen"}});
        makeSuspiciousMP3(folder() / "002.mp3");
        makeDamagedMP3(folder() / "003.mp3");
        rescan(library);
        for (const MusicTrack &track : library.folder(1)->tracks)
            originals << readFile(track.url);
        auto *sheet = present<AudioCompatibilityView>(library.folder(1)->tracks);
        EXPECT_THAT(shownText(sheet), HasText("Prüfe 1 von 3: 001.mp3"));
        EXPECT_TRUE(waitForText(sheet, "2 Datei(en) haben Auffälligkeiten."));
        return sheet;
    }

    static void toggleRow(const QWidget *sheet, int row)
    {
        auto *list = find<QAbstractItemView>(sheet, "files");
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Space);
    }

    QByteArrayList originals;
};

TEST_F(Compatibility, RepairsTheTickedTracksAndArchivesTheirOriginals)
{
    openProfile(library, {{1, {}}});
    // This name is taken, so the backup of track 3 has to become "003 Original (2).mp3".
    makeTaggedMP3(archive() / "003 Original.mp3");
    auto *sheet = presentChecked();
    EXPECT_EQ(rowsOf(sheet), (QStringList{"Der Mond ist aufgegangen: Technisch lesbar",
                                          "002: Auffällige Parameter", "003: Dekodierfehler"}));
    snapshot(sheet, "compatibility");

    // The three rows start out ticked. Taking the ticks off 002 and 003 leaves the healthy 001,
    // which alone does not enable the button. Ticking 003 again does, and 001 is then re-encoded
    // along with it.
    toggleRow(sheet, 1);
    toggleRow(sheet, 2);
    EXPECT_FALSE(findButton(sheet, repairButton)->isEnabled());
    toggleRow(sheet, 2);
    click(sheet, repairButton);

    ASSERT_TRUE(waitForText(sheet, "2 Datei(en) neu encodiert."));
    EXPECT_EQ(rowsOf(sheet), (QStringList{"Der Mond ist aufgegangen: Technisch lesbar",
                                          "002: Auffällige Parameter", "003: Technisch lesbar"}));
    EXPECT_EQ(readFile(archive() / "001 Original.mp3"), originals[0]);
    EXPECT_EQ(readFile(folder() / "002.mp3"), originals[1]);
    EXPECT_EQ(readFile(archive() / "003 Original (2).mp3"), originals[2]);
    EXPECT_EQ(treeOf(folder()), (QStringList{"001.mp3", "002.mp3", "003.mp3"}));

    // A repaired track is still the same track.
    toggleRow(sheet, 1);
    // The ticks on 001 and 003 outlasted the first repair, so with 002 added this run converts
    // three tracks. The archive then holds the one file from before, two backups of the first run
    // and three of this one: six.
    click(sheet, repairButton);
    EXPECT_TRUE(waitForText(sheet, "3 Datei(en) neu encodiert."));
    waitUntilIdle(library);
    EXPECT_EQ(library.unassignedTracks().size(), 6u);
}

TEST_F(Compatibility, AsksForABackupFolderOnACardAndGoesOnAfterClosing)
{
    openCard(library, {{1, {}}});
    auto *sheet = presentChecked();
    ScriptedFileChooser chooser;

    click(sheet, repairButton);
    settle();
    EXPECT_EQ(chooser.shownPanels.at(0).prompt, "Sicherung verwenden");
    EXPECT_THAT(shownText(sheet), HasText("haben Auffälligkeiten"));

    // A folder panel gives only folders that are there.
    createDirectories(scratch("Sicherung/neu"));
    chooser.answerWith({scratch("Sicherung/neu")});
    // The gate stops the first conversion until the sheet has closed; afterwards 002.mp3 fails
    // while the other two run the real ffmpeg.
    scriptConversions(gate() + R"(case "$*" in *002.mp3*) exit 1;; esac; exec "$real" "$@")");
    click(sheet, repairButton);
    ASSERT_TRUE(waitAtGate());
    EXPECT_TRUE(waitForText(sheet, "Encodiere 1 von 3: 001.mp3"));
    const QPointer closing(sheet);
    click(sheet, "Schließen");
    ASSERT_TRUE(waitUntil([&] { return !closing; }));
    openGate();
    settle();
    EXPECT_EQ(readFile(scratch("Sicherung/neu/003 Original.mp3")), originals[2]);
    EXPECT_NE(readFile(folder() / "003.mp3"), originals[2]);
    EXPECT_THAT(app.errorMessage().value_or(""), HasText("2 Datei(en) repariert. Fehler: 002.mp3: "));
}

TEST_F(Compatibility, KeepsATrackWhoseConversionIsNoGood)
{
    openProfile(library, {{1, {}}});
    auto *sheet = presentChecked();
    // For 002.mp3 the script writes plain text and still exits with 0, so the exit status cannot
    // reveal the failure; the output has to be checked.
    scriptConversions(R"(case "$*" in *002.mp3*) echo text > "$output";; *) exec "$real" "$@";; esac)");
    click(sheet, repairButton);

    ASSERT_TRUE(waitForText(
        sheet,
        "2 Datei(en) repariert. Fehler: 002.mp3: Die Audiodatei konnte nicht nach MP3 konvertiert werden."));
    EXPECT_EQ(readFile(folder() / "002.mp3"), originals[1]);
    EXPECT_EQ(treeOf(archive()), (QStringList{"001 Original.mp3", "003 Original.mp3"}));
}

TEST_F(Compatibility, AFailedSwapLeavesTheTrackAndNoBackup)
{
    openProfile(library, {{1, {}}});
    auto *sheet = presentChecked();
    // Each new file vanishes after its last check, so that the failure comes when the backup exists.
    scriptTool(
        "ffmpeg",
        QByteArray((resourcesBesideExecutable() / "ffmpeg").c_str())
            + R"( "$@"; status=$?; case "$5$9" in -xerror*brumelo-repair-*) rm "$9";; esac; exit $status)");
    // The script saves ffmpeg's exit status before it deletes the file, so the check itself still
    // passes. Its pattern joins the fifth and ninth arguments and therefore depends on the order
    // in which the check passes its options.
    click(sheet, repairButton);

    ASSERT_TRUE(waitForText(sheet, "0 Datei(en) repariert. Fehler: 001.mp3: "));
    EXPECT_EQ(readFile(folder() / "003.mp3"), originals[2]);
    EXPECT_EQ(treeOf(folder()), (QStringList{"001.mp3", "002.mp3", "003.mp3"}));
    EXPECT_EQ(treeOf(archive()), QStringList());
}

TEST_F(Compatibility, NeverReplacesATrackThatWasRenumberedMeanwhile)
{
    openProfile(library, {{1, {}}});
    auto *sheet = presentChecked();
    // The gate comes after the real ffmpeg here, so the new file for 001.mp3 is finished when the
    // tracks change places.
    scriptConversions(R"("$real" "$@"; )" + gate());
    click(sheet, repairButton);
    ASSERT_TRUE(waitAtGate());

    library.showFolder(1);
    await(library.moveTrack(0, 1));
    openGate();

    // 001 and 002 have swapped files, so neither may be replaced by a result made for its old
    // number. 003 is the one repaired, and the one with a backup.
    ASSERT_TRUE(waitForText(sheet, "1 Datei(en) repariert. Fehler: 001.mp3: "));
    EXPECT_EQ(readFile(folder() / "001.mp3"), originals[1]);
    EXPECT_EQ(readFile(folder() / "002.mp3"), originals[0]);
    EXPECT_EQ(treeOf(archive()), QStringList{"003 Original.mp3"});
}

TEST_F(Compatibility, NoFailureOfTheSwapLosesTheOldFile)
{
    openProfile(library, {{1, {"Eins"}}});
    const QByteArray original = readFile(folder() / "001.mp3");
    const Path backup = archive() / "001 Original.mp3";

    // Each round fails the next of the flushes and the rename that put the new file in place.
    RepairOutcome outcome;
    // Round n lets n - 1 counted calls pass and fails the n-th. Once n exceeds the number of such
    // calls nothing fails, the repair succeeds and the loop ends; the limit of 10 stops it if that
    // does not happen.
    for (int failing = 1; outcome.repairedCount == 0 && failing < 10; ++failing) {
        SCOPED_TRACE(failing);
        // Each round starts again from the old file without a backup, since an earlier round may
        // have put the new file in place.
        writeFileAtomically(folder() / "001.mp3", original);
        removeQuietly(backup);
        rescan(library);
        int calls = 0;
        {
            // The first call on the new file's hidden name is its rename.
            const FailingFileSystem failure([&](const Path &path) {
                const bool counts = path.empty() || fileName(path).startsWith(".brumelo-repair-");
                return counts && ++calls == failing ? EIO : 0;
            });
            outcome =
                await(repairTracks(library, library.folder(1)->tracks, archive(), [](const QString &) {}));
        }
        waitUntilIdle(library);

        EXPECT_EQ(treeOf(folder()), QStringList{"001.mp3"});
        // Two outcomes are allowed: the old file without a backup, or the new file with the old
        // one in the archive. The count is checked here only for the first.
        if (readFile(folder() / "001.mp3") == original) {
            EXPECT_EQ(outcome.repairedCount, 0);
            EXPECT_EQ(treeOf(archive()), QStringList());
        } else {
            EXPECT_EQ(treeOf(archive()), QStringList{"001 Original.mp3"});
            EXPECT_EQ(readFile(backup), original);
        }
    }
    EXPECT_EQ(outcome.repairedCount, 1);
}

TEST_F(Compatibility, WritesNoBackupBelowTheMountPointOfAnUnpluggedArchiveDrive)
{
    const Path drive = scratch("Archivplatte");
    createDirectories(archivesRootURL(drive));
    setUnassignedStorageBaseURL(drive);
    openProfile(library, {{1, {"Eins"}}});
    const QByteArray original = readFile(folder() / "001.mp3");
    // Chosen when the user asked for the repair; the drive goes while the tracks are converted.
    const Path backups = archive();
    // An unmounted drive leaves an empty directory at its mount point. Creating the missing
    // folders there would put the backup on the wrong disk, so the repair has to fail instead.
    moveItem(drive, scratch("Abgezogen"));
    createDirectory(drive);

    const RepairOutcome outcome =
        await(repairTracks(library, library.folder(1)->tracks, backups, [](const QString &) {}));
    waitUntilIdle(library);

    EXPECT_EQ(outcome.repairedCount, 0);
    EXPECT_THAT(outcome.errorLines.join('\n'), HasText("001.mp3: "));
    EXPECT_EQ(treeOf(drive), QStringList());
    EXPECT_EQ(readFile(folder() / "001.mp3"), original);
}

TEST_F(Compatibility, SaysInTheTipOfEachRowWhatToDoWhenFFmpegIsMissing)
{
    openCard(library, {{1, {"Eins", "Zwei"}}});
    removeQuietly(resourcesFolder() / "ffmpeg");
    auto *sheet = present<AudioCompatibilityView>(library.folder(1)->tracks);
    ASSERT_TRUE(waitForText(sheet, "2 Datei(en) haben Auffälligkeiten."));
    EXPECT_EQ(rowsOf(sheet), (QStringList{"Eins: Dekodierfehler", "Zwei: Dekodierfehler"}));
    snapshot(sheet, "compatibility-without-ffmpeg");

    auto *list = find<QAbstractItemView>(sheet, "files");
    // The tip is looked up by position, so the event goes to the viewport in its own coordinates,
    // aimed at the second row.
    const QPoint point = list->visualRect(list->model()->index(1, 0)).center();
    QHelpEvent help(QEvent::ToolTip, point, list->viewport()->mapToGlobal(point));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "FFmpeg fehlt unter „" + toText(resourcesFolder() / "ffmpeg")
                                    + "“. Lege dort eine Verknüpfung auf „/usr/bin/ffmpeg“ an.");
    QToolTip::hideText();
}

TEST_F(Compatibility, HasNothingToDoWithoutTracks)
{
    auto *sheet = present<AudioCompatibilityView>(MusicTracks());
    EXPECT_THAT(shownText(sheet), HasText("Alle ausgewählten Dateien wurden vollständig dekodiert."));
    EXPECT_FALSE(findButton(sheet, "Erneut prüfen")->isEnabled());
}

} // namespace
} // namespace brumelo::test
