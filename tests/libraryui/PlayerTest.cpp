/*
 * Plays real audio files from a card and checks the player's queue, its controls, the space bar
 * and what happens when files change under it. The tests open a card through openTones(), start a
 * track and wait in plays() until it is really running. Tracks of 300 seconds keep playing for the
 * whole test, while those of 0.3 seconds are there to reach the end. The last test checks the two
 * time formats without a screen.
 */
#include "LibraryScreen.h"
#include "base/Text.h"
#include "platform/files/Files.h"
#include "support/platform/SessionBus.h"

#include <QDir>
#include <QProcess>
#include <QSlider>

namespace brumelo::test {
namespace {

QString playerctl(const QStringList &arguments)
{
    QProcess process;
    process.start("playerctl", arguments);
    // The program asks this very process for its answers over the bus, so the event loop must keep
    // running while it works. A blocking wait would leave both sides waiting for each other.
    EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }));
    return process.readAllStandardOutput().trimmed();
}

bool hasOpenFileIn(const Path &folder)
{
    // Linux lists the open files of a process here as links, so a link into the folder means that
    // a file in it is still open.
    return std::ranges::any_of(QDir("/proc/self/fd").entryInfoList(QDir::Files), [&](const QFileInfo &link) {
        return isWithin(toPath(link.symLinkTarget()), folder);
    });
}

class Player : public LibraryScreen
{
protected:
    /// A card whose first folder holds "Lied 1" onwards with these lengths.
    Path openTones(const std::vector<double> &lengths)
    {
        // The second folder gives tests something to delete or to swap in without touching the
        // tones. Everything is written before the card is opened, so the first scan finds it all.
        const Path card = makeCard({{2, {"Anderes"}}});
        for (std::size_t index = 0; index < lengths.size(); ++index)
            makeTone(card / "01" / trackFileName(index),
                     {.seconds = lengths[index],
                      .options = {"-metadata", "title=Lied " + QString::number(index + 1), "-b:a", "32k"}});
        library.openRoot(card);
        idle();
        return card;
    }

    bool plays(const QString &name)
    {
        return waitUntil([&] { return player.title() == name && player.isPlaying() && !player.isLoading(); });
    }

    // Refers into the view of the base class, which is fully built before this member is set.
    AudioPlayerModel &player = view.player();
};

TEST_F(Player, PlaysThroughItsQueueAndStopsAtTheEnd)
{
    openTones({0.3, 0.3, 0.3});
    QStringList played;
    // Tracks this short could slip past a polling check, so the signal records them. It may come
    // several times for one track, hence the look at the last entry.
    QObject::connect(&player, &AudioPlayerModel::stateChanged, &view, [&] {
        if (player.isPlaying() && !played.endsWith(player.title()))
            played << player.title();
    });
    const auto hasEnded = [&] {
        return waitUntil([&] { return played.endsWith("Lied 3") && !player.isPlaying(); });
    };

    clickCell(1, number);
    // The second row was clicked, yet playing starts with "Lied 1": the space bar begins at the
    // top of the queue.
    QTest::keyClick(table(), Qt::Key_Space);
    ASSERT_TRUE(hasEnded());
    EXPECT_THAT(played, ElementsAre("Lied 1", "Lied 2", "Lied 3"));

    click(&view, "play");
    EXPECT_LT(player.position(), 0.1) << "an ended track starts over";
    EXPECT_TRUE(hasEnded());
}

TEST_F(Player, AnswersItsButtonsAndTheDesktop)
{
    startSessionBus();
    openTones({300, 300});
    clickRowButton(1, TrackDelegate::RowButton::play);
    ASSERT_TRUE(plays("Lied 2"));
    EXPECT_EQ(playerctl({"metadata", "--format", "{{status}} {{title}} {{duration(mpris:length)}}"}),
              "Playing Lied 2 5:00");

    playerctl({"pause"});
    ASSERT_TRUE(waitForText(&view, "Pausiert"));
    // A second pause must leave the track paused and not act as a toggle.
    playerctl({"pause"});
    EXPECT_EQ(playerctl({"status"}), "Paused");
    QSlider *position = find<QSlider>(&view, "position");
    position->setValue(position->maximum() / 2);
    // Half of 300 seconds, with a second of tolerance.
    EXPECT_NEAR(player.position(), 150, 1);

    clickRowButton(1, TrackDelegate::RowButton::play);
    EXPECT_TRUE(player.isPlaying());
    // The track stands at its middle, and still this goes to the one before instead of back to its
    // start.
    playerctl({"previous"});
    ASSERT_TRUE(plays("Lied 1"));
    click(&view, "Nächster Track");
    EXPECT_TRUE(plays("Lied 2"));
}

TEST_F(Player, HasTheSpaceBarUnlessAFieldOrATabbedButtonNeedsIt)
{
    openTones({300});
    QLineEdit *editor = typeInto(0, title, "Lied");
    QTest::keyClick(editor, Qt::Key_Space);
    EXPECT_EQ(editor->text(), "Lied ");
    QTest::keyClick(editor, Qt::Key_Escape);

    QAbstractButton *create = findButton(&view, "Ordner anlegen");
    QTest::mouseClick(create, Qt::LeftButton);
    idle();
    // The new folder had become the selected one, so the folder with the track has to be shown
    // again. The button was used with the mouse, and the space bar must still go to the player.
    library.showFolder(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(plays("Lied 1"));

    for (int step = 0; step < 50 && !create->hasFocus(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    idle();
    // Folder 1 was shown before, so the change to folder 3 proves that the space bar pressed the
    // button. That the track plays on proves that it did not also pause it.
    EXPECT_EQ(library.selectedFolder(), 3);
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(Player, ShowsAFailureAndTriesAgain)
{
    const Path file = openTones({300}) / "01/001.mp3";
    // The library is not told, so the row still names the file and the player finds out only when
    // it tries to open it.
    moveItem(file, scratch("away.mp3"));
    click(&view, "play");
    ASSERT_TRUE(waitForText(&view, "Wiedergabe fehlgeschlagen: "));

    moveItem(scratch("away.mp3"), file);
    click(&view, "play");
    EXPECT_TRUE(plays("Lied 1"));
}

TEST_F(Player, LetsGoOfFilesThatAreRenumberedOrEjected)
{
    const Path card = openTones({300, 300});
    click(&view, "play");
    ASSERT_TRUE(plays("Lied 1"));
    finish(library, library.deleteFolder(2));
    EXPECT_TRUE(player.isPlaying()) << "another folder does not concern it";

    choose(trackMenu(1), "Nach oben");
    // Moving a track renumbers the files, so the names in the queue would now lead to other
    // tracks.
    EXPECT_THAT(player.queue(), IsEmpty());
    EXPECT_THAT(shownText(&view), HasText("Kein Track ausgewählt"));

    click(&view, "play");
    ASSERT_TRUE(plays("Lied 2"));
    // Without an open file to begin with, the check made just before the eject would prove
    // nothing.
    ASSERT_TRUE(hasOpenFileIn(card));
    volumes().beforeEject([card] { EXPECT_FALSE(hasOpenFileIn(card)); });
    finish(library, library.ejectCard());
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(Player, ActsOnNoRowThatNamesAnotherFileUntilTheRescanAfterAMove)
{
    openTones({300, 300});
    SerialQueue::Turn busy = await(library.queue().enter());
    // The move queues behind the held turn, and the next turn is requested behind the move. Once
    // that one is granted, the files have changed places but the rescan is still waiting.
    library.moveTrack(0, 1).detach();
    // Taken between the move and its rescan.
    auto beforeRescan = library.queue().enter();
    busy.reset();
    SerialQueue::Turn held = await(std::move(beforeRescan));
    ASSERT_THAT(columnTexts(title), ElementsAre("Lied 1", "Lied 2")) << "as scanned before the move";
    // The row still reads "Lied 1", but its file name now belongs to "Lied 2". Playing, opening
    // the menu and editing must all do nothing.
    clickRowButton(0, TrackDelegate::RowButton::play);
    EXPECT_FALSE(player.currentURL());
    EXPECT_ANY_THROW(trackMenu(0));
    clickCell(0, title);
    EXPECT_THAT(table()->findChildren<QLineEdit *>(), IsEmpty());

    held.reset();
    idle();
    clickRowButton(0, TrackDelegate::RowButton::play);
    EXPECT_TRUE(plays("Lied 2"));

    // One changed from outside is found by the click, which rescans instead.
    replaceItem(makeTone(scratch("neu.mp3"), {.options = {"-metadata", "title=Neu"}}),
                *library.rootURL() / "01/002.mp3");
    clickRowButton(1, TrackDelegate::RowButton::play);
    // The click started nothing new: the track from before, now in the first row, is still the
    // current one.
    EXPECT_TRUE(player.isCurrentTrack(library.visibleTracks()[0]));
    idle();
    EXPECT_THAT(columnTexts(title), ElementsAre("Lied 2", "Neu"));
}

TEST_F(Player, OutlastsATagEditButNotAnotherFileInItsPlace)
{
    const Path card = openTones({300});
    click(&view, "play");
    ASSERT_TRUE(plays("Lied 1"));
    QTest::keyClick(typeInto(0, artist, "Rolf"), Qt::Key_Return);
    idle();
    EXPECT_THAT(player.queue(), Not(IsEmpty()));

    // The path stays the same but the recording is another, so the queue must not go on with it,
    // unlike after the tag edit above.
    replaceItem(card / "02/001.mp3", card / "01/001.mp3");
    rescan(library);
    EXPECT_THAT(player.queue(), IsEmpty());
}

TEST(TimeTexts, RoundInTheTableAndCutInThePlayer)
{
    // Rounded to 60 seconds, which carries over into the minute; 3599.4 rounds down and stays
    // below the hour.
    EXPECT_EQ(formatDuration(59.5), "1:00");
    EXPECT_EQ(formatDuration(3599.4), "59:59");
    EXPECT_EQ(formatDuration(3725), "1:02:05");
    EXPECT_EQ(formatDuration(qQNaN()), "0:00");
    // Cut to 3725 seconds, which is 62 minutes and 5 seconds, as this format does not split off
    // hours. Rounding would give 62:06.
    EXPECT_EQ(clockText(3725.9, 1), "62:05");
    EXPECT_EQ(clockText(65, 1), "1:05");
    EXPECT_EQ(clockText(qInf(), 1), "0:00");
}

} // namespace
} // namespace brumelo::test
