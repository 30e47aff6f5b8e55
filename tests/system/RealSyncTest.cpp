/*
 * Syncs a profile with a real FAT card in the guest and checks what arrives on it, what stays, and
 * what a failure leaves behind. The fixture creates the profile and mounts the card; a test then
 * fills both sides, calls sync, and often mounts the card anew to compare what the medium really
 * holds. For the swap of a card in the middle of a copy, the program's own pread runs a prepared
 * action before a chosen file is first read.
 */
#include "base/Text.h"
#include "library/LibraryModel.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "sync/card/CardSync.h"
#include "sync/card/SyncComparison.h"
#include "system/Guest.h"

#include <mutex>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Guards the action and the name together, as a test sets them on its own thread while files may
// be read on others.
std::mutex readLock;
/// Runs once, on the reading thread, before the first read of a file whose path ends in `readName`.
std::function<void()> beforeFirstRead;
// Compared with the end of the path, so it can be given without the mount point.
std::string readName;

} // namespace

/// Takes the place of the C library's function in the test program.
extern "C" ssize_t pread(int file, void *buffer, size_t count, off_t offset)
{
    // Taken out under the lock but run after it is released. The action may read files itself, and
    // would otherwise wait forever for a lock that its own thread holds.
    std::function<void()> action;
    if (const std::scoped_lock guard(readLock); beforeFirstRead) {
        std::error_code error;
        // Only the descriptor is known here, and its link under /proc gives the path. If that
        // cannot be read, the path is empty and matches no name that is set.
        if (std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file), error)
                .string()
                .ends_with(readName))
            action = std::exchange(beforeFirstRead, nullptr);
    }
    if (action)
        action();
    // Goes to the kernel directly, since a call of pread would end up in this function again.
    return ::syscall(SYS_pread64, file, buffer, count, offset);
}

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
        // A fatal failure in the base class only ends its own function; this check ends the setup
        // here as well.
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        partitionAsBought(cardDisk);
        card = mountAsUser(partition);
        // The library is created only now, after the guest's setup, which is why the member is
        // optional.
        await(library.emplace().createProfile("Mia"));
        await(library->scanFinished());
        content = library->rootURL().value();
    }

    // Makes a fresh preview each time, so it takes in whatever the test has changed on either side
    // since the last one. An error from either step reaches the caller.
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
    // The same name twice: here with a plain letter and a combining mark, on the card with the
    // single character and in other capitals. The two must be taken for one file, or the card
    // would end up with a failed or doubled entry.
    makeFile(content / "mp3/0001_Ba\u0308r.mp3", "new version");
    makeFile(card.url / "MP3/0001_B\u00e4r.MP3", "old");
    sync();

    // Only a new mount shows the times as FAT has stored them.
    asRoot("umount " + partition + " && fsck.fat -n " + partition);
    card = mountAsUser(partition);

    QStringList texts;
    // Equal trees alone would not show how they were found equal. The collected progress texts do:
    // none may speak of comparing contents, so size and time must have been enough.
    EXPECT_THAT(compareTrees(content, card.url, [&](const QString &text) { texts << text; }).changes,
                IsEmpty());
    EXPECT_THAT(texts.filter("Prüfe Dateiinhalte"), IsEmpty());
    EXPECT_EQ(readFile(card.url / "mp3/0001_B\u00e4r.mp3"), "new version");
    EXPECT_EQ(library->activeProfile()->boundVolumeUUID, card.volumeUUID.value());
}

TEST_F(RealSync, NamesThatFATShortensAreSyncedOnce)
{
    asRoot("umount " + partition);
    // Replaces the file system that partitionAsBought made, so the partition has to be unmounted
    // first and mounted again after.
    makeFileSystem(partition, "mkfs.fat -F 32 -n KARTE");
    card = mountAsUser(partition);
    // FAT drops dots at the end of a name, so this becomes "Ende", and the folder below loses both
    // of its dots.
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
    // The names still differ between profile and card, yet nothing may be planned; otherwise each
    // sync would copy the same files again.
    EXPECT_THAT(await(previewSync(*library, library->activeProfileID().value(), card)).changes, IsEmpty());

    // A changed version takes the place of the one there.
    makeFile(content / "02/Ende.", "Schluss, neu");
    sync();
    EXPECT_THAT(treeOf(card.url / "02"), ElementsAre("Ende"));
    EXPECT_EQ(readFile(card.url / "02/Ende"), "Schluss, neu");
}

TEST_F(RealSync, AFullCardIsReportedAndKeepsTheOldTrack)
{
    // One byte more than the whole card, so it cannot fit however much is free. The file is only
    // extended, which takes hardly any space in the profile.
    std::filesystem::resize_file(makeFile(content / "01/001.mp3"), card.totalCapacity.value() + 1);
    makeFile(card.url / "01/001.mp3", "old");

    EXPECT_THAT(errorOf([&] { sync(); }), HasText("nicht genügend Speicherplatz"));

    // No partly written file may be left beside the old track.
    EXPECT_THAT(treeOf(card.url / "01"), ElementsAre("001.mp3"));
    EXPECT_EQ(readFile(card.url / "01/001.mp3"), "old");
}

TEST_F(RealSync, AnAlmostFullCardTakesOneChangedTrackAfterAnother)
{
    // Each new track fits only once the one before has taken the place of its old version.
    const qint64 size = card.availableCapacity.value() / 3 / 65536 * 65536;
    for (const char *name : {"01/001.mp3", "01/002.mp3"}) {
        std::filesystem::resize_file(makeFile(card.url / name), size);
        // 100 bytes less make the track count as changed, while it still needs as many clusters as
        // the old one.
        std::filesystem::resize_file(makeFile(content / name, "new"), size - 100);
    }

    sync();

    for (const char *name : {"01/001.mp3", "01/002.mp3"}) {
        EXPECT_EQ(fileInfo(card.url / name)->size, size - 100);
        EXPECT_TRUE(readFile(card.url / name).startsWith("new"));
    }
    EXPECT_THAT(treeOf(card.url), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "advert/", "mp3/"));
}

// A profile made empty has no announcements, and the family no other copy of the card's.
TEST_F(RealSync, AnEmptyProfileLeavesTheAnnouncementsOfACardThatTheBoxPlays)
{
    const QByteArray hello = taggedMP3({.title = "Hallo"});
    const QByteArray advert = taggedMP3({.title = "Werbung"});
    makeFile(card.url / "MP3/0001.mp3", hello);
    makeFile(card.url / "advert/0001.mp3", advert);
    for (const char *name : {"01/001.mp3", "01/002.mp3", "01/003.mp3"})
        makeTaggedMP3(content / name);
    sync();

    asRoot("umount " + partition + " && fsck.fat -n " + partition);
    card = mountAsUser(partition);
    // The folder keeps the card's capitals, although the profile has its own empty "mp3".
    EXPECT_THAT(treeOf(card.url), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "01/003.mp3", "MP3/",
                                              "MP3/0001.mp3", "advert/", "advert/0001.mp3"));
    EXPECT_EQ(readFile(card.url / "MP3/0001.mp3"), hello);
    EXPECT_EQ(readFile(card.url / "advert/0001.mp3"), advert);

    const auto preview = await(previewSync(*library, library->activeProfileID().value(), card));
    EXPECT_THAT(preview.changes, IsEmpty());
    // Both announcements are reported as kept, not planned for removal, and can then be copied
    // into the profile. Once it has them, the last preview has nothing left to keep.
    EXPECT_EQ(preview.keptFileCount(), 2);
    EXPECT_EQ(await(recoverMissingLocalFiles(*library, preview)), 2);
    EXPECT_EQ(readFile(content / "mp3/0001.mp3"), hello);
    const auto after = await(previewSync(*library, library->activeProfileID().value(), card));
    EXPECT_THAT(after.changes, IsEmpty());
    EXPECT_THAT(after.keptOnCard, IsEmpty());
}

// A file of the folder's name cannot take its place while the announcements stay, nor they its place.
TEST_F(RealSync, AProfileFileOfASystemFoldersNameLeavesTheAnnouncementsAndStaysOut)
{
    const QByteArray hello = taggedMP3({.title = "Hallo"});
    makeFile(card.url / "MP3/0001.mp3", hello);
    // The profile was created with this folder, which has to go before a file can have its name.
    removeItem(content / "mp3");
    makeFile(content / "mp3", "Notizen");
    makeTaggedMP3(content / "01/001.mp3");
    sync();

    asRoot("umount " + partition + " && fsck.fat -n " + partition);
    card = mountAsUser(partition);
    EXPECT_THAT(treeOf(card.url), ElementsAre("01/", "01/001.mp3", "MP3/", "MP3/0001.mp3", "advert/"));
    EXPECT_EQ(readFile(card.url / "MP3/0001.mp3"), hello);

    const auto preview = await(previewSync(*library, library->activeProfileID().value(), card));
    EXPECT_THAT(preview.changes, IsEmpty());
    // The file is named as left out and not passed over in silence. Nothing can be recovered
    // either, because it stands where the folder for the announcements would have to be.
    EXPECT_EQ(preview.leftOut, QStringList{"mp3"});
    EXPECT_EQ(preview.recoverableFileCount(), 0);
    EXPECT_EQ(await(recoverMissingLocalFiles(*library, preview)), 0);
    EXPECT_EQ(readFile(content / "mp3"), "Notizen");
}

TEST_F(RealSync, ARecoveryFromACardSwappedDuringTheCopyKeepsNothingOfIt)
{
    for (const char *name : {"08/001.mp3", "08/002.mp3", "08/003.mp3"})
        makeFile(card.url / name, name);
    const auto preview = await(previewSync(*library, library->activeProfileID().value(), card));
    partitionAsBought(largeDisk, "ANDERE");
    // While the second track is read, another card takes the place of this one, as when the program
    // misses that it was pulled: it lacks the third.
    QString swapError = "not swapped";
    {
        // The block releases the lock before the recovery starts, as each read takes it too.
        const std::scoped_lock guard(readLock);
        readName = "08/002.mp3";
        beforeFirstRead = [&] {
            swapError = errorOf([&] {
                // The lazy unmount succeeds although a track is open. That file can still be read
                // from the old card, while each path opened afterwards leads to the new one.
                asRoot(formatted("umount -l '%1' && mount --mkdir -o uid=4242,gid=4242 %2 '%1'", card.url,
                                 largeDisk + '1'));
            });
        };
    }
    EXPECT_EQ(errorOf([&] { await(recoverMissingLocalFiles(*library, preview)); }),
              LibraryError(LibraryError::syncTargetChanged).message());

    // Still "not swapped" if the action never ran, which would make the error above come from
    // something else.
    EXPECT_EQ(swapError, "(no error)");
    // Not even the first track, which was copied before the swap, may remain.
    EXPECT_THAT(treeOf(content), ElementsAre("advert/", "mp3/"));
}

} // namespace
} // namespace brumelo::test
