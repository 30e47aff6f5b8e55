/*
 * Checks how mount table text becomes a list of disks, which paths count as volumes, and what
 * identifies a file system. The first test works on text alone. The other two mount simulated
 * volumes on the scratch folder and on a card inside it, so that a wrong lookup would find the
 * outer volume instead of nothing.
 */
#include "platform/files/Files.h"
#include "platform/volumes/FileSystemIdentity.h"
#include "platform/volumes/MountTable.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"

namespace brumelo::test {
namespace {

TEST(Volumes, TheMountTableYieldsOnlyLocalDisks)
{
    // Nearly every row stands for one rule. The bind mount of a single file is dropped, while the
    // btrfs subvolume stays although its root is not "/". Escapes are decoded once: `\0402` gives
    // a space and "2", and `\134040` gives a backslash followed by "040", not another space. The
    // tmpfs covers /mnt/hidden, so neither row counts, and the row that ends after the dash is
    // skipped.
    const QByteArray table = R"(22 1 0:30 / / rw shared:1 - overlay overlay rw
23 22 0:21 / /proc rw - proc proc rw
24 22 7:1 / /snap/core/1 ro shared:4 master:2 - squashfs /dev/loop1 ro
25 22 0:50 / /mnt/nas rw - cifs //nas/music rw
26 22 8:2 /etc/hosts /etc/hosts rw - ext4 /dev/sda2 rw
27 22 0:33 /@home /home rw - btrfs /dev/sda3 rw
28 22 8:17 / /media/anna/KARTE\0402\134040 rw shared:9 - vfat /dev/sdb1 rw
29 22 8:33 / /mnt/hidden rw - vfat /dev/sdc1 rw
30 29 0:60 / /mnt/hidden rw - tmpfs tmpfs rw
31 22 8:49 / /mnt/cut rw -
)";
    EXPECT_THAT(parseMountTable(table),
                testing::ElementsAre(Mount{"/", "overlay"}, Mount{"/home", "/dev/sda3"},
                                     Mount{"/media/anna/KARTE 2\\040", "/dev/sdb1"}));
}

TEST(Volumes, OnlyAMountPointIsAVolume)
{
    const Path card = volumes().mountCard("KARTE");
    volumes().mount({.mountPoint = scratch(), .label = "outer"});
    std::filesystem::create_symlink(card, scratch("link"));

    EXPECT_EQ(volumeService().volumeAt(scratch("link")).value().label, "KARTE");
    EXPECT_EQ(volumeService().volumeAt(card / "01"), std::nullopt);

    volumes().unmount(card);
    EXPECT_EQ(volumeService().volumeAt(card), std::nullopt);
}

TEST(Volumes, AFileSystemIsKnownByMoreThanItsDevice)
{
    volumes().mount({.mountPoint = scratch(), .uuid = "outer"});
    const Path card = volumes().mountCard("KARTE", "1AB0-9D35");
    createDirectory(card / "01");
    const auto opened = fileSystemOf(card).value();
    EXPECT_EQ(opened.uuid, "1AB0-9D35");
    EXPECT_EQ(fileSystemOf(card / "01"), opened);
    EXPECT_EQ(fileSystemOf(scratch("media")).value().uuid, "outer");

    // The new card gets the same device and mount numbers as the old one, so the UUID alone makes
    // the two differ.
    volumes().mountCard("KARTE", "0000-0002");
    const auto swapped = fileSystemOf(card).value();
    EXPECT_NE(swapped, opened);
    EXPECT_EQ(std::pair(swapped.device, swapped.mount), std::pair(opened.device, opened.mount));

    // Without a UUID, folders that a file system mounted anew made anew tell it apart.
    volumes().mountCard("KARTE", std::nullopt);
    const auto chosen = ChosenFolder::at(card);
    EXPECT_TRUE(chosen.isThere());
    removeItem(card / "01");
    removeItem(card);
    createDirectory(card);
    EXPECT_FALSE(chosen.isThere());

    EXPECT_EQ(fileSystemOf(makeFile(card / "x")), std::nullopt);
    EXPECT_EQ(fileSystemOf(card / "fehlt"), std::nullopt);
    EXPECT_FALSE(ChosenFolder::at(card / "fehlt").isThere());
}

} // namespace
} // namespace brumelo::test
