#include "base/Text.h"
#include "platform/files/Flushing.h"
#include "system/Guest.h"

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

} // namespace
} // namespace brumelo::test
