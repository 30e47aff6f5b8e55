/*
 * Runs CardModel against a simulated box and checks the exact keys that reach it. Tasks start
 * running when they are called, so a test can act while a sequence is under way and then await the
 * task for its result or error. The box's transcript grows through a whole test: -4 opens the
 * admin menu, an entry is a number followed by -5, and -6 leaves the menu.
 */
#include "cards/CardModel.h"

#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/cards/SimulatedBox.h"
#include "support/cards/SimulatedCard.h"
#include "support/cards/SimulatedRC522.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

class Cards : public testing::Test
{
protected:
    // The box member is constructed first, so this refresh finds its port and selects it; the
    // tests connect without choosing one.
    Cards() { cards.refreshSerialPorts(); }

    static QString failureOf(Task<> task)
    {
        return errorOf([&] { await(std::move(task)); });
    }

    SimulatedBox box;
    const std::shared_ptr<SimulatedSmartCards> smartCards = std::make_shared<SimulatedSmartCards>();
    CardModel cards{smartCards, deviceFolder()};
    const BrumeloCard card{5, PlaybackMode::hoerspiel};
    const QString disconnected = "Keine Verbindung zum Brumelo.";
};

TEST_F(Cards, ListsDevicesAndKeepsASelectionThatIsStillThere)
{
    // ttyS0 is expected in neither list and rfcomm0 only in the box's. The box's port stays
    // selected although it is not first in the list.
    for (const char *name : {"ttyS0", "ttyACM0", "rfcomm0"})
        makeFile(deviceFolder() / name);
    cards.refreshSerialPorts();
    const QString folder = toText(deviceFolder());
    EXPECT_THAT(cards.serialPorts(),
                testing::ElementsAre(folder + "/rfcomm0", folder + "/ttyACM0", box.port()));
    EXPECT_THAT(cards.rc522Reader().ports(), testing::ElementsAre(folder + "/ttyACM0", box.port()));
    EXPECT_EQ(cards.selectedSerialPort(), box.port());

    // The selection carries over between steps: B survives the arrival of A, gives way to A once
    // it is gone, and ends empty without readers.
    for (const auto &[names, selected] :
         {std::pair<QStringList, QString>{{"B"}, "B"}, {{"A", "B"}, "B"}, {{"A"}, "A"}, {{}, ""}}) {
        smartCards->setReaderNames(names);
        cards.refreshReaders();
        settle();
        EXPECT_EQ(cards.selectedReader(), selected);
    }
}

TEST_F(Cards, ReadsAReportThatComesInOneBurstAndKeysTheBox)
{
    EXPECT_EQ(failureOf(cards.writeCardViaBox(card)), disconnected);
    await(cards.connectSerial());
    EXPECT_EQ(cards.firmwareVersion(), "V3.3.3 01.02.26");
    EXPECT_EQ(cards.brumeloSettings(), (BrumeloDeviceSettings{2, 25, 5, 15, 20, 3, 10, 1, 0, 0, 0, 1}));

    // The refused quiz card leaves no keys in the transcript below, so options are checked before
    // the menu is opened.
    EXPECT_EQ(failureOf(cards.writeCardViaBox({5, PlaybackMode::quiz, 0, 0})), "Ungültige Quiz-Optionen.");
    auto writing = cards.writeCardViaBox(card);
    EXPECT_TRUE(cards.writing());
    await(std::move(writing));
    EXPECT_FALSE(cards.writing());
    EXPECT_TRUE(cards.serialAdminMenuActive());

    // The finished write left the menu open, yet the reset opens with its own -4. It ends with two
    // -6 and the menu counts as closed.
    await(cards.resetBoxSettings({}));
    EXPECT_FALSE(cards.serialAdminMenuActive());
    EXPECT_EQ(box.received(), "-4\n1\n-5\n1\n-5\n5\n-5\n"
                              "-4\n11\n-5\n-6\n-6\n");
}

TEST_F(Cards, LeavingTheMenuOrUnpluggingEndsASequence)
{
    await(cards.connectSerial());
    auto cancelled = cards.writeCardViaBox(card);
    // The write has sent just its -4 by now; leaving adds -6, and none of the card's entries
    // follow.
    cards.leaveAdminMenu();
    EXPECT_THROW(await(std::move(cancelled)), Cancelled);
    EXPECT_EQ(box.received(), "-4\n-6\n");
    EXPECT_FALSE(cards.serialAdminMenuActive());

    auto interrupted = cards.applyVolumeSettings({5, 25, 15}, {});
    box.unplug();
    EXPECT_EQ(failureOf(std::move(interrupted)), disconnected);
    EXPECT_FALSE(cards.isKeyingBox());
    EXPECT_FALSE(cards.serialConnected());
    EXPECT_FALSE(cards.firmwareVersion());
}

TEST_F(Cards, QuittingEndsTheMenuThatWasLeftOpenOrIsBeingKeyed)
{
    // Destroying the model must send -6 in both cases: after a finished write, whose menu is still
    // open, and in the middle of a detached one, where no entry has gone out yet.
    for (const auto &[finishes, keys] :
         {std::pair{true, "-4\n" + entries({1, 1, 5}) + "-6\n"}, std::pair{false, QByteArray("-4\n-6\n")}}) {
        const qsizetype before = box.received().size();
        {
            CardModel quitting{smartCards, deviceFolder()};
            quitting.refreshSerialPorts();
            await(quitting.connectSerial());
            auto writing = quitting.writeCardViaBox(card);
            if (finishes)
                await(std::move(writing));
            else
                writing.detach();
        }
        settle();
        EXPECT_EQ(box.received().sliced(before), keys);
    }
}

TEST_F(Cards, NeitherDeviceTakesTheOthersPort)
{
    SimulatedRC522 rc522;
    auto connecting = cards.connectSerial();
    // A connection still being set up already claims the port. The RC522 reader has the box's port
    // selected, since the simulated RC522 appeared after the fixture's refresh.
    EXPECT_THAT(failureOf(cards.connectRC522()), HasText("bereits mit dem Brumelo verbunden"));
    cards.disconnectSerial();
    EXPECT_EQ(failureOf(std::move(connecting)), disconnected);

    cards.rc522Reader().setSelectedPort(rc522.port());
    await(cards.connectRC522());
    cards.setSelectedSerialPort(rc522.port());
    EXPECT_THAT(failureOf(cards.connectSerial()), HasText("bereits mit dem RC522-Leser verbunden"));
}

TEST_F(Cards, ReportsPortsThatCannotBeUsed)
{
    cards.setSelectedSerialPort(toText(deviceFolder() / "ttyUSB9"));
    EXPECT_THAT(failureOf(cards.connectSerial()), HasText("ttyUSB9 kann nicht geöffnet werden: "));
    // A plain file can be opened but is no terminal, so the failure moves from opening the port to
    // setting its speed.
    makeFile(deviceFolder() / "ttyUSB9");
    EXPECT_THAT(failureOf(cards.connectSerial()), HasText("115200 Baud"));
    EXPECT_FALSE(cards.serialConnecting());
}

} // namespace
} // namespace brumelo::test
