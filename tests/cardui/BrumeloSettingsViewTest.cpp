/*
 * Operates the box settings screen as a user would, by button titles and pickers, and compares the
 * keys that reach the simulated box. Values start from the box's startup report after connecting,
 * and each button then submits its own group in a fresh sequence. Buttons are disabled while
 * values are invalid or the box is being keyed, even when another part of the application started
 * that sequence.
 */
#include "cardui/BrumeloSettingsView.h"

#include "CardScreenTest.h"

namespace brumelo::test {
namespace {

class BoxSettings : public CardScreenTest
{
protected:
    BoxSettings() { show(screen, {760, 560}); }

    /// Presses the button and gives the keys that reached the box because of it.
    QByteArray keysOf(const QString &title, const QString &status)
    {
        // The transcript is never emptied, so the length before the click marks where this
        // button's keys begin.
        const qsizetype before = box.received().size();
        click(&screen, title);
        EXPECT_TRUE(waitForStatus(status));
        return box.received().sliced(before);
    }

    BrumeloSettingsView screen{app};
};

TEST_F(BoxSettings, ShowsTheReportAndKeysEachSetting)
{
    EXPECT_FALSE(isEnabled(&screen, "Timer übernehmen"));
    snapshot(&screen, "box-disconnected");
    click(&screen, "Verbinden");
    ASSERT_TRUE(waitForText(&screen, "Verbunden · V3.3.3"));
    EXPECT_THAT(shownText(&screen), HasText("Kopfhörer · Minimum\n3"));

    // Both changes are still unsaved when the timer is submitted, and its keys must not contain
    // them. Each button opens the menu again with -4 and leaves it open.
    choose(&screen, "Equalizer", "Bass");
    click(&screen, "Bei Entfernen der Karte pausieren");
    EXPECT_EQ(keysOf("Timer übernehmen", "Abschalt-Timer an Brumelo übermittelt."), "-4\n" + entries({8, 5}));
    EXPECT_EQ(keysOf("Equalizer übernehmen", "Equalizer an Brumelo übermittelt."), "-4\n" + entries({5, 6}));
    EXPECT_EQ(
        keysOf("Wiedergabeoption übernehmen", "Verhalten beim Entfernen der Karte an Brumelo übermittelt."),
        "-4\n" + entries({13, 2}));
    EXPECT_EQ(keysOf("Tastenoption übernehmen", "Tastenoption an Brumelo übermittelt."),
              "-4\n" + entries({10, 1}));

    // 16 lies above the reported initial volume of 15, so the values are out of order and cannot
    // be submitted.
    choose(&screen, "Minimum", "16");
    EXPECT_FALSE(isEnabled(&screen, "Lautstärke übernehmen"));
    screen.resize(760, 1900);
    snapshot(&screen, "box-connected");
    choose(&screen, "Minimum", "4");
    // The new minimum 4 is keyed as it is, while 21 matches 25 − 4 and 12 matches 15 − 4 + 1 for
    // the reported maximum and initial volume.
    EXPECT_EQ(keysOf("Lautstärke übernehmen", "Lautstärkeeinstellungen an Brumelo übermittelt."),
              "-4\n" + entries({3, 1, 2, 29, 3, 4, 2, 21, 4, 12}));

    EXPECT_EQ(keysOf("Admin-Menü beenden", "Brumelo-Adminmenü beendet."), "-6\n");
    EXPECT_FALSE(findButton(&screen, "Admin-Menü beenden"));
}

TEST_F(BoxSettings, ANewPINOpensTheMenuFromThenOn)
{
    click(&screen, "Verbinden");
    // A current PIN of two digits raises an error before any key is sent; the transcript at the
    // end begins with the lock.
    type(find<QLineEdit>(&screen, "currentPIN"), "12");
    click(&screen, "Timer übernehmen");
    EXPECT_THAT(takeError(), HasText("vier Ziffern"));
    type(find<QLineEdit>(&screen, "currentPIN"), "");

    choose(&screen, "Zugangsschutz", "Gesperrt, mit neuer PIN");
    // 1234 is rejected and 1233 accepted, so having four digits is not enough for a new PIN.
    type(find<QLineEdit>(&screen, "newPIN"), "1234");
    EXPECT_FALSE(isEnabled(&screen, "Zugangsschutz übernehmen"));
    type(find<QLineEdit>(&screen, "newPIN"), "1233");
    click(&screen, "Zugangsschutz übernehmen");

    click(&screen, "Brumelo-Einstellungen zurücksetzen…");
    answerPrompt("Abbrechen");
    click(&screen, "Brumelo-Einstellungen zurücksetzen…");
    answerPrompt("Einstellungen zurücksetzen");
    ASSERT_TRUE(waitForStatus("Brumelo-Einstellungen wurden zurückgesetzt."));
    // One key per digit: 1 is -5, 2 is -8 and 3 is -2, sent twice. It appears once to set the PIN
    // and again after the next -4, although nobody typed it as the current PIN. The cancelled
    // prompt adds nothing.
    const QByteArray pin = "-5\n-8\n-2\n-2\n";
    EXPECT_EQ(box.received(), "-4\n" + entries({12, 3}) + pin + "-4\n" + pin + entries({11}) + "-6\n-6\n");
}

TEST_F(BoxSettings, NothingElseKeysTheBoxWhileASequenceRuns)
{
    // A box that reports nothing still connects and can be keyed; the screen merely says that the
    // version is unknown.
    box.startupReport.clear();
    click(&screen, "Verbinden");
    click(&screen, "Timer übernehmen");
    EXPECT_THAT(shownText(&screen), HasText("Firmwareversion nicht erkannt"));
    EXPECT_THAT(shownText(&screen), HasText("Einstellungen werden übertragen…"));
    EXPECT_FALSE(isEnabled(&screen, "Trennen"));
    EXPECT_FALSE(isEnabled(&screen, "Equalizer übernehmen"));
    snapshot(&screen, "box-busy");
    ASSERT_TRUE(waitForStatus("Abschalt-Timer an Brumelo übermittelt."));

    // This sequence starts in the model and not on this screen. The checks run before the await,
    // while it is still under way.
    auto writing = cards.writeCardViaBox({1});
    EXPECT_FALSE(isEnabled(&screen, "Equalizer übernehmen"));
    EXPECT_FALSE(isEnabled(&screen, "Admin-Menü beenden"));
    await(std::move(writing));
}

} // namespace
} // namespace brumelo::test
