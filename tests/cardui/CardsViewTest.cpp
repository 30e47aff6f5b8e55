/*
 * Drives the card editor screen through its three ways to a card: the box's menu, a PC/SC reader
 * and the RC522. A test picks the device and the card by their visible titles, then checks the
 * status, the shown text and the bytes or keys that arrived. What can be programmed depends on the
 * chosen device and its firmware. Tests need to wait for a status or a text before they look at a
 * card, because the operations finish asynchronously.
 */
#include "cardui/CardsView.h"

#include "CardScreenTest.h"
#include "platform/files/Files.h"
#include "support/library/TestLibrary.h"
#include "widgets/controls/Pickers.h"

#include <QScrollArea>
#include <QScrollBar>

namespace brumelo::test {
namespace {

using Type = SimulatedCard::Type;

class CardScreen : public CardScreenTest
{
protected:
    // What a window of the smallest size leaves beside its sidebar.
    CardScreen() { show(screen, {760, 560}); }

    // The extra height brings the content below the fold into the picture. The screen keeps this
    // size for the rest of the test.
    void snapshotWhole(const QString &name)
    {
        screen.resize(760, 1100);
        snapshot(&screen, name);
    }

    CardsView screen{app};
};

TEST_F(CardScreen, ProgramsThroughTheBoxAndEndsItsAssistant)
{
    EXPECT_FALSE(isEnabled(&screen, "Programmieren"));
    click(&screen, "Verbinden");
    chooseMode(&screen, "Hörspiel von-bis");
    // Both steppers start at 1, so the folder becomes 5 and the first track 3. The end is not
    // touched and moves up with the start, which gives the keys 5, 3, 3 after the mode's 7.
    find<Stepper>(&screen, "folder")->stepBy(4);
    find<Stepper>(&screen, "special")->stepBy(2);
    click(&screen, "Programmieren");

    ASSERT_TRUE(waitForText(&screen, "Karte auf den Brumelo-Leser legen"));
    EXPECT_EQ(app.status(), "Brumelo-Schreibassistent gestartet; folge den Audioansagen.");
    EXPECT_FALSE(isEnabled(&screen, "Programmieren"));
    snapshotWhole("cards-box");
    // The keys are all sent by now, but the box still waits for the card. This button sends the -6
    // that closes its menu.
    click(&screen, "Fertig");
    EXPECT_EQ(box.received(), "-4\n" + entries({1, 7, 5, 3, 3}) + "-6\n");

    EXPECT_TRUE(isEnabled(&screen, "Programmieren"));
    // The box cannot program a modifier card, so the button is disabled although the connection
    // stands.
    choose(&screen, "Kategorie", "Sonderkarte");
    EXPECT_FALSE(isEnabled(&screen, "Programmieren"));
}

TEST_F(CardScreen, CancellingStopsTheKeysAndReportsNoSuccess)
{
    click(&screen, "Verbinden");
    click(&screen, "Programmieren");
    click(&screen, "Abbrechen");
    ASSERT_TRUE(waitUntil([&] { return isEnabled(&screen, "Programmieren"); }));

    // Just the opening and closing keys arrive. Cancelling counts neither as success nor as an
    // error, so the status stays as it was.
    EXPECT_EQ(box.received(), "-4\n-6\n");
    EXPECT_FALSE(findButton(&screen, "Fertig"));
    EXPECT_EQ(app.status(), "Bereit");
    EXPECT_FALSE(app.showError());

    // A settings sequence uses the same box, so this screen must also hold back programming and
    // disconnecting until it is over.
    auto settingsChange = cards.applyMenuSelection(5, 1, {});
    EXPECT_FALSE(isEnabled(&screen, "Programmieren"));
    EXPECT_FALSE(isEnabled(&screen, "Trennen"));
    await(std::move(settingsChange));
}

TEST_F(CardScreen, ReadsACardIntoTheEditorAndWritesItBackOverPCSC)
{
    openProfile(library, {{1, {"Lied"}},
                          {3,
                           {"Der Anfang", "Im Wald", "Die Höhle", "Der Drache", "Das Rätsel", "Die Flucht",
                            "Am Fluss", "Wieder daheim"}}});
    // Folder 3, mode 8, tracks 2 to 8. The folder has eight tracks, so seven of them are played.
    const auto card = smartCards->place(Type::classic, blockOf("03 08 02 08"));
    click(&screen, "ACR122U Reader");
    click(&screen, "Karte lesen");
    ASSERT_TRUE(waitForStatus("Karte ausgelesen"));

    for (const char *text : {"UID 04A1B2C3", "Lokales Profil · Kinderzimmer",
                             "Tracks 2–8 · 7 von 8 vorhanden", "002 · Im Wald — Album unbekannt"})
        EXPECT_THAT(shownText(&screen), HasText(text));
    // The list stops after five tracks, 2 to 6. "Am Fluss" is track 7 and appears once the
    // remaining two are unfolded.
    EXPECT_THAT(shownText(&screen), testing::Not(HasText("Am Fluss")));
    click(&screen, "Weitere 2 Tracks anzeigen");
    EXPECT_TRUE(waitForText(&screen, "007\nAm Fluss"));
    snapshotWhole("cards-pcsc");

    // Only the end of the range changes, and with it the last value of the block, from 08 to 04.
    choose(&screen, "Endtrack", "004 · Der Drache — Album unbekannt");
    click(&screen, "Programmieren");
    ASSERT_TRUE(waitForStatus("Karte erfolgreich programmiert"));
    EXPECT_EQ(card->block(), blockOf("03 08 02 04"));
}

TEST_F(CardScreen, ErasesOverPCSCAndSaysWhenThatFailed)
{
    // The card ignores the erase, so reading it back still finds Brumelo data and the success
    // message must not appear.
    smartCards->place(Type::ntag, blockOf("05 02"))->dropWrites();
    click(&screen, "ACR122U Reader");
    click(&screen, "Karte löschen");
    EXPECT_THAT(takeError(), HasText("weiterhin Brumelo-Daten"));
    EXPECT_EQ(app.status(), "Bereit");

    const auto card = smartCards->place(Type::ntag, blockOf("05 02"));
    // Nobody clicks to read here: the screen polls the reader, and the test waits until it shows
    // the new card.
    ASSERT_TRUE(waitForText(&screen, "UID 04A1B2C3"));
    click(&screen, "Karte löschen");
    ASSERT_TRUE(waitForStatus("Brumelo-Datenbereich gelöscht und verifiziert"));
    EXPECT_EQ(card->block(), QByteArray(16, '\0'));
    EXPECT_TRUE(waitForText(&screen, "Leere Karte"));

    // The poll finds another card, which is not known to be empty.
    smartCards->place(Type::classic, "fremde Daten", "\xAB\xCD");
    ASSERT_TRUE(waitForText(&screen, "UID ABCD"));
    EXPECT_THAT(shownText(&screen), HasText("Keine Brumelo-Daten"));
    smartCards->removeCard();
    EXPECT_TRUE(waitForText(&screen, "Keine Karte gelesen"));
}

TEST_F(CardScreen, WritesAModifierCardAndErasesOverRC522AfterAsking)
{
    connectRC522(&screen);
    choose(&screen, "Kategorie", "Sonderkarte");
    // 200 steps stop at the limit of 128 minutes. Stopping after the track adds 128 to the byte,
    // which leaves room for 127 minutes at most, hence the FF (127 + 128 = 255) in the WRITEHEX
    // line.
    find<Stepper>(&screen, "sleepTimerMinutes")->stepBy(200);
    EXPECT_THAT(shownText(&screen), HasText("Laufzeit: 128 Minuten"));
    click(&screen, "Nach dem aktuellen Track stoppen");

    // The first prompt is cancelled and must send nothing; the transcript holds a single WRITEHEX.
    click(&screen, "Programmieren");
    answerPrompt("Abbrechen");
    click(&screen, "Programmieren");
    answerPrompt("Kartendaten schreiben");
    ASSERT_TRUE(waitForStatus("Karte über RC522 programmiert und verifiziert"));
    snapshotWhole("cards-rc522");

    click(&screen, "Karte löschen");
    answerPrompt("Datenbereich löschen");
    EXPECT_TRUE(waitForText(&screen, "Leere Karte"));
    EXPECT_EQ(rc522.received(), "HELLO\nWRITEHEX,1337B347020001FF0000000000000000\nERASE\n");
}

TEST_F(CardScreen, KeepsWhatTheRC522NamesWithinTheWindow)
{
    connectRC522(&screen);
    // With no card on the reader the read stays open, so the printed event is the one that answers
    // it.
    rc522.block.reset();
    click(&screen, "Karte lesen");
    // One word of 1500 letters offers no place to wrap and would widen the page if the labels
    // asked for its full width. The scroll bar is checked after settling, when the layout is done.
    const QByteArray noise(1500, 'A');
    rc522.print(R"({"event":"card","uid":")" + noise + R"(","cardType":")" + noise + "\"}\n");
    ASSERT_TRUE(waitForStatus("Unprogrammierte Karte"));

    settle();
    EXPECT_FALSE(find<QScrollArea>(&screen)->horizontalScrollBar()->isVisible());
}

TEST_F(CardScreen, OffersOnlyWhatTheOldRC522FirmwareCanDo)
{
    // This has to precede the connection, since the handshake reports the protocol.
    rc522.protocol = 1;
    connectRC522(&screen);
    EXPECT_TRUE(isEnabled(&screen, "Programmieren"));
    EXPECT_FALSE(isEnabled(&screen, "Karte löschen"));

    chooseMode(&screen, "Admin-Karte");
    EXPECT_FALSE(isEnabled(&screen, "Programmieren"));
    EXPECT_THAT(shownText(&screen), HasText("benötigen die RC522-Firmware mit Protokoll v2."));
}

TEST_F(CardScreen, ExportsDumpsOfValidCardsOnly)
{
    // The quiz options as preset are invalid, so the export fails before a file panel opens.
    chooseMode(&screen, "Quiz-Spiel");
    click(&screen, "Dump exportieren…");
    EXPECT_EQ(takeError(), "Ungültige Quiz-Optionen.");
    EXPECT_TRUE(fileChooser.shownPanels.empty());

    chooseMode(&screen, "Hörbuch von-bis");
    // The folder "fehlt" does not exist, so writing fails after the panel was answered. The
    // proposed name is still worth checking: umlauts lose their dots and the folder number has two
    // digits.
    fileChooser.answerWith({scratch("fehlt/karte.bin")});
    click(&screen, "Dump exportieren…");
    EXPECT_THAT(takeError(), HasText("karte.bin"));
    EXPECT_EQ(fileChooser.shownPanels.back().proposedName, "Brumelo-horbuch-von-bis-Ordner-01.bin");

    choose(&screen, "Kategorie", "Sonderkarte");
    choose(&screen, "Sonderkarte", "Feuer, Wasser, Luft");
    choose(&screen, "Pausenstufe", "3");
    fileChooser.answerWith({makeFile(scratch("karte.bin"))});
    click(&screen, "Dump exportieren…");
    ASSERT_TRUE(waitForStatus("Kartendump exportiert: Feuer, Wasser, Luft"));
    EXPECT_EQ(fileChooser.shownPanels.back().proposedName, "Brumelo-Sonderkarte-feuer-wasser-luft.bin");
    const QByteArray dump = readFile(scratch("karte.bin"));
    // The dump is 64 blocks of 16 bytes. The card data lies at byte 64, which is block 4, the same
    // one that is written on a classic card. Pause level 3 is stored as 02.
    EXPECT_EQ(dump.size(), 1024);
    EXPECT_EQ(dump.mid(64, 16), blockOf("00 03 02 00"));
}

TEST_F(CardScreen, OffersEveryModeAndChecksTheChosenOne)
{
    auto *menu = find<QMenu>(&screen);
    // Every mode that a card can hold.
    for (int code = 0; code <= 255; ++code) {
        const auto mode = playbackModeFromCode(code);
        if (!mode)
            continue;
        const QAction *entry = findEntry(menu, displayName(*mode));
        ASSERT_TRUE(entry) << code;
        EXPECT_EQ(!entry->icon().isNull(), *mode == PlaybackMode::album);
    }
    snapshot(menu, "cards-modes");
    snapshot(&screen, "cards-smallest");
}

} // namespace
} // namespace brumelo::test
