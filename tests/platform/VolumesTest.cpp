#include "platform/volumes/MountTable.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"

namespace brumelo::test {
namespace {

TEST(Volumes, TheMountTableYieldsOnlyLocalDisks)
{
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

} // namespace
} // namespace brumelo::test
