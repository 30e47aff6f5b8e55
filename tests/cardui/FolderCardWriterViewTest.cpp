/*
 * Drives the sheet that programs a card for folder 12, which has nine tracks, over each of its
 * routes: the connected box, a chosen reader, the RC522 and a dump file. The fixture opens the
 * sheet once, and a test opens another when it has closed that one. Results are read from what the
 * simulated devices received or hold, so the caption on the sheet and the bytes behind it are both
 * checked.
 */
#include "cardui/FolderCardWriterView.h"

#include "CardScreenTest.h"
#include "platform/files/Files.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

class FolderCardWriter : public CardScreenTest
{
protected:
    FolderCardWriter() { open(); }

    void open()
    {
        sheet = new FolderCardWriterView(
            app, {.number = 12, .tracks = MusicTracks(9), .customName = "Der kleine Drache"}, &window);
        sheet->present();
    }

    QWidget window;
    FolderCardWriterView *sheet = nullptr;
};

TEST_F(FolderCardWriter, EveryWayOutOfTheBoxAssistantEndsTheMenu)
{
    click(sheet, "Verbinden");
    for (const char *wayOut : {"Abbrechen", "Fertig", "Schließen"}) {
        // "Abbrechen" leaves the sheet open, so the second turn reuses it. "Fertig" closes it, so
        // the third needs a new one. "Verbinden" is clicked only before the loop, as the
        // connection outlasts a sheet.
        if (!openSheet<FolderCardWriterView>())
            open();
        click(sheet, "Karte programmieren");
        ASSERT_TRUE(waitForText(sheet, "Warte auf Karte…"));
        snapshot(sheet, "writer-box");
        click(sheet, wayOut);
        EXPECT_FALSE(cards.serialAdminMenuActive());
        EXPECT_EQ(sheet->isVisible(), QString(wayOut) == "Abbrechen");
    }
    // One round opens the menu with -4 and ends it with -6. Three ways out give three identical
    // rounds with nothing between them.
    EXPECT_EQ(box.received(), ("-4\n" + entries({1, 2, 12}) + "-6\n").repeated(3));

    // Closed while the keys still go out: the box must not be left asking for a card.
    open();
    click(sheet, "Karte programmieren");
    click(sheet, "Schließen");
    // The sheet is gone while keys are still on their way, so the result can only be judged once
    // sending has stopped.
    ASSERT_TRUE(waitUntil([&] { return !cards.isKeyingBox(); }));
    EXPECT_FALSE(cards.serialAdminMenuActive());
    EXPECT_TRUE(box.received().endsWith("-6\n-4\n-6\n"));
    EXPECT_FALSE(app.showError());
}

TEST_F(FolderCardWriter, RemembersTheRouteAndFinishesAWriteAfterClosing)
{
    click(sheet, "ACR122U Reader");
    click(sheet, "Karte programmieren");
    EXPECT_TRUE(waitForText(sheet, "Lege eine Karte auf den ausgewählten Reader."));
    EXPECT_FALSE(app.showError());
    click(sheet, "Schließen");

    const auto card = smartCards->place(SimulatedCard::Type::ntag);
    // No reader is chosen on the new sheet; the write below succeeds only if the earlier choice
    // was kept.
    open();
    chooseMode(sheet, "Admin-Karte");
    click(sheet, "Karte programmieren");
    // The sheet goes right after the click, so the end of the write shows only in the status of
    // the app.
    delete sheet;
    ASSERT_TRUE(waitForStatus("Karte für Ordner 12 programmiert"));
    EXPECT_EQ(card->block(), blockOf("00 FF 01 01"));
}

TEST_F(FolderCardWriter, ShowsWhetherTheRC522VerifiedTheCard)
{
    connectRC522(sheet);
    chooseMode(sheet, "Quiz-Spiel");
    choose(sheet, "Fragen", "4 Fragen");
    rc522.isFaulty = true;
    click(sheet, "Karte programmieren");
    answerPrompt("Kartendaten schreiben");
    EXPECT_TRUE(waitForText(find<QWidget>(sheet, "result"), "nicht korrekt zurückgelesen"));
    EXPECT_EQ(app.status(), "Bereit");

    rc522.isFaulty = false;
    click(sheet, "Karte programmieren");
    answerPrompt("Kartendaten schreiben");
    EXPECT_TRUE(
        waitForText(sheet, "Karte erfolgreich programmiert und verifiziert · MIFARE 1KB · UID 04A1B2C3"));
    EXPECT_EQ(rc522.block, blockOf("0C 0C 04 01"));
    snapshot(sheet, "writer-rc522");
}

TEST_F(FolderCardWriter, ExportsADumpNamedAfterTheFolder)
{
    chooseMode(sheet, "Hörspiel");
    fileChooser.answerWith({scratch("karte.bin")});
    click(sheet, "Dump exportieren…");

    ASSERT_TRUE(waitForStatus("Kartendump für Ordner 12 exportiert"));
    EXPECT_EQ(fileChooser.shownPanels.back().proposedName, "Brumelo-Ordner-12-horspiel.bin");
    // Takes bytes 64 to 79 of the dump, the fifth run of 16. The file lies where the chooser
    // answered, not under the proposed name.
    EXPECT_EQ(readFile(scratch("karte.bin")).mid(64, 16), blockOf("0C 01 01 01"));
}

} // namespace
} // namespace brumelo::test
