#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "support/platform/Sandbox.h"
#include "system/Guest.h"
#include "system/PowerCuts.h"

// The kernel's own file systems, each as a family's disk may have it.
namespace brumelo::test {
namespace {

class FlushMethod : public GuestTest
{
};

TEST_F(FlushMethod, FollowsTheFileSystemAsTheKernelReportsIt)
{
    const QString partition = cardDisk + '1';
    asRoot(formatted(
        "printf 'label: dos\\n,,83\\n' | sfdisk -q --lock -w always -W always %1; udevadm settle", cardDisk));
    // ext2 has the number of ext3 and ext4, but no journal that orders its entries.
    const std::pair<const char *, brumelo::FlushMethod> cases[] = {
        {"mkfs.ext4 -q -F", brumelo::FlushMethod::items},
        {"mkfs.ext3 -q -F", brumelo::FlushMethod::items},
        {"mkfs.ext2 -q -F", brumelo::FlushMethod::volume},
        {"mkfs.fat -F 32", brumelo::FlushMethod::volume},
    };
    const Path mountPoint = "/run/flushed";
    for (const auto &[command, method] : cases) {
        SCOPED_TRACE(command);
        makeFileSystem(partition, command);
        mountAsRoot(partition, mountPoint);
        asRoot(formatted("mkdir %1/folder", toText(mountPoint)));
        EXPECT_EQ(flushMethodOf(mountPoint / "folder"), method);
        asRoot(formatted("umount %1", toText(mountPoint)));
    }
    asRoot(formatted("mount -t tmpfs memory %1", toText(mountPoint)));
    EXPECT_EQ(flushMethodOf(mountPoint), brumelo::FlushMethod::none);
    asRoot(formatted("umount %1", toText(mountPoint)));
}

/// What the card itself holds in the file at `path` of its first partition, whatever the kernel still
/// keeps in memory: nothing where it holds no such file.
QByteArray onTheMedium(const QString &path)
{
    // The disk's image lies in the folder that the guest shares with its host, and sfdisk begins the
    // partition at 1 MiB. The guest would read the image again from its own memory.
    const QString copied = "/tmp/on-the-medium";
    asRoot(
        formatted("echo 3 >/proc/sys/vm/drop_caches; rm -f %1; "
                  "MTOOLS_SKIP_CHECK=1 mcopy -n -i /run/exchange/card.img@@1M '::%2' %1 2>/dev/null || true; "
                  "[ ! -e %1 ] || chmod a+r %1",
                  copied, path));
    return itemExists(toPath(copied)) ? readFile(toPath(copied)) : QByteArray();
}

// The kernel may write the card's folders at any moment before the moved item itself: right after the
// move, the card must hold the item whole in its new place, whatever is written next, and no longer
// in its former place.
TEST_F(FlushMethod, OnFatAMovedItemIsWholeOnTheCardInItsNewPlaceAtOnce)
{
    const QString partition = cardDisk + '1';
    asRoot(formatted("printf 'label: dos\\n,,c\\n' | sfdisk -q --lock -w always -W always %1; udevadm settle",
                     cardDisk));
    makeFileSystem(partition, "mkfs.fat -F 32");
    const Path card = mountWithoutFlush(partition).url;
    const QByteArray audio = noise(7, 300'000);
    for (const char *folder : {"01", "01/Geschichten", "02"})
        createDirectory(card / folder);
    makeFile(card / "01/001.mp3", audio);
    makeFile(card / "01/Geschichten/001.mp3", audio);
    flushVolume(card);

    // A track, and a folder with its track.
    const std::tuple<QString, QString, QString> moves[] = {{"01/001.mp3", "02/005.mp3", ""},
                                                           {"01/Geschichten", "02/Geschichten", "/001.mp3"}};
    for (const auto &[from, to, file] : moves) {
        SCOPED_TRACE(to.toStdString());
        moveItem(card / toPath(from), card / toPath(to));
        settleMove(card / toPath(from), card / toPath(to));
        EXPECT_TRUE(onTheMedium(from + file).isEmpty()) << "The card still holds it in its former place.";
        // As the kernel's writeback of the block device's buffers, which hold the folders.
        asRoot("sync " + partition);
        const QByteArray moved = onTheMedium(to + file);
        EXPECT_TRUE(moved == audio) << "The card holds " << moved.size() << " bytes of its " << audio.size()
                                    << " in its new place.";
    }
    asRoot(formatted("umount %1", partition));
}

} // namespace
} // namespace brumelo::test
