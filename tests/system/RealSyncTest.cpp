#include "library/LibraryModel.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "sync/card/CardSync.h"
#include "sync/card/SyncComparison.h"
#include "system/Guest.h"

namespace brumelo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An empty profile and an empty FAT card.
class RealSync : public GuestTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        partitionAsBought(cardDisk);
        card = mountAsUser(partition);
        await(library.emplace().createProfile("Mia"));
        await(library->scanFinished());
        content = library->rootURL().value();
    }

    void sync()
    {
        const auto preview = await(previewSync(*library, library->activeProfileID().value(), card));
        await(applySync(*library, preview));
    }

    const QString partition = cardDisk + '1';
    std::optional<LibraryModel> library;
    BrumeloMountedVolume card;
    Path content;
};

TEST_F(RealSync, ASyncedCardIsKnownAsEqualWithoutReadingItsTracks)
{
    makeTaggedMP3(content / "01/001.mp3", {}, coverImage());
    makeFile(content / "mp3/0001_Ba\u0308r.mp3", "new version");
    makeFile(card.url / "MP3/0001_B\u00e4r.MP3", "old");
    sync();

    // Only a new mount shows the times as FAT has stored them.
    asRoot("umount " + partition + " && fsck.fat -n " + partition);
    card = mountAsUser(partition);

    QStringList texts;
    EXPECT_THAT(compareTrees(content, card.url, [&](const QString &text) { texts << text; }).changes,
                IsEmpty());
    EXPECT_THAT(texts.filter("Prüfe Dateiinhalte"), IsEmpty());
    EXPECT_EQ(readFile(card.url / "mp3/0001_B\u00e4r.mp3"), "new version");
    EXPECT_EQ(library->activeProfile()->boundVolumeUUID, card.volumeUUID.value());
}

TEST_F(RealSync, NamesThatFATShortensAreSyncedOnce)
{
    asRoot("umount " + partition);
    makeFileSystem(partition, "mkfs.fat -F 32 -n KARTE");
    card = mountAsUser(partition);
    makeFile(content / "02/Ende.", "Schluss");
    makeFile(content / "H\u00f6rspiel../Teil 1.", "eins");
    // On the card these would be the name file and a system's file.
    makeFile(card.url / ".brumelo-manager.json", "{}");
    makeFile(content / ".brumelo-manager.json.", "x");
    makeFile(content / "Thumbs.db.", "x");
    sync();
    EXPECT_THAT(treeOf(card.url), ElementsAre(".brumelo-manager.json", "02/", "02/Ende", "H\u00f6rspiel/",
                                              "H\u00f6rspiel/Teil 1", "advert/", "mp3/"));
    EXPECT_EQ(readFile(card.url / ".brumelo-manager.json"), "{}");

    asRoot("umount " + partition + " && fsck.fat -n " + partition);
    card = mountAsUser(partition);
    EXPECT_THAT(await(previewSync(*library, library->activeProfileID().value(), card)).changes, IsEmpty());

    // A changed version takes the place of the one there.
    makeFile(content / "02/Ende.", "Schluss, neu");
    sync();
    EXPECT_THAT(treeOf(card.url / "02"), ElementsAre("Ende"));
    EXPECT_EQ(readFile(card.url / "02/Ende"), "Schluss, neu");
}

TEST_F(RealSync, AFullCardIsReportedAndKeepsTheOldTrack)
{
    std::filesystem::resize_file(makeFile(content / "01/001.mp3"), card.totalCapacity.value() + 1);
    makeFile(card.url / "01/001.mp3", "old");

    EXPECT_THAT(errorOf([&] { sync(); }), HasText("nicht genügend Speicherplatz"));

    EXPECT_THAT(treeOf(card.url / "01"), ElementsAre("001.mp3"));
    EXPECT_EQ(readFile(card.url / "01/001.mp3"), "old");
}

TEST_F(RealSync, AnAlmostFullCardTakesOneChangedTrackAfterAnother)
{
    // Each new track fits only once the one before has taken the place of its old version.
    const qint64 size = card.availableCapacity.value() / 3 / 65536 * 65536;
    for (const char *name : {"01/001.mp3", "01/002.mp3"}) {
        std::filesystem::resize_file(makeFile(card.url / name), size);
        std::filesystem::resize_file(makeFile(content / name, "new"), size - 100);
    }

    sync();

    for (const char *name : {"01/001.mp3", "01/002.mp3"}) {
        EXPECT_EQ(fileInfo(card.url / name)->size, size - 100);
        EXPECT_TRUE(readFile(card.url / name).startsWith("new"));
    }
    EXPECT_THAT(treeOf(card.url), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "advert/", "mp3/"));
}

} // namespace
} // namespace brumelo::test
