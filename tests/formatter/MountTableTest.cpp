/*
 * Parses a small mount table and checks that octal escapes are decoded and that the root field,
 * "/" or a folder, tells a whole volume from a part of it.
 */
#include "MountTable.h"

#include <gtest/gtest.h>

namespace brumelo::formatter {
namespace {

TEST(MountTable, TellsAVolumeFromAFolderOfIt)
{
    const std::vector<Mount> mounts = parseMountTable(
        "22 1 0:21 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "35 22 179:1 / /media/anna/MEINE\\040KARTE rw,nosuid shared:5 - vfat /dev/mmcblk0p1 rw,utf8\n"
        "36 22 179:1 /H\\303\\266rspiele/Tab\\011und\\134 /media/Ordner rw shared:5 - vfat /dev/mmcblk0p1 rw\n"
        "\n"
        "kaputt\n");

    // The empty line and the one without fields are skipped, not reported.
    ASSERT_EQ(mounts.size(), 3);
    EXPECT_EQ(mounts[1].id, 35);
    EXPECT_EQ(mounts[1].root, "/");
    EXPECT_EQ(mounts[1].point, "/media/anna/MEINE KARTE");
    EXPECT_EQ(mounts[2].root, "/H\u00f6rspiele/Tab\tund\\");
    EXPECT_EQ(mounts[2].point, "/media/Ordner");
}

} // namespace
} // namespace brumelo::formatter
