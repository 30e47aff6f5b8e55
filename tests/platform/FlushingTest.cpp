#include "platform/files/Flushing.h"

#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/platform/FailingFileSystem.h"
#include "support/platform/Sandbox.h"

#include <linux/magic.h>
#include <sys/stat.h>

namespace brumelo::test {
namespace {

using testing::UnorderedElementsAre;

struct Case
{
    const char *name;
    unsigned long reportedType;
    /// How many flushes of single files and folders, and of whole file systems.
    std::size_t itemFlushes;
    std::size_t volumeFlushes;
};

void PrintTo(const Case &item, std::ostream *stream)
{
    *stream << item.name;
}

class Flushing : public testing::TestWithParam<Case>
{
};

Path realPath(const Path &path)
{
    return std::filesystem::weakly_canonical(path);
}

Paths flushedItems()
{
    Paths items;
    for (const auto &[kind, path] : FailingFileSystem::events()) {
        if (kind == FailingFileSystem::Event::flushed)
            items.push_back(path);
    }
    return items;
}

// A file, a move between two folders on one file system and a folder on another; one folder named twice.
TEST_P(Flushing, ChoosesByTheFileSystemAndFlushesEachItemOnce)
{
    const TemporaryItem elsewhere(workingPath("/dev/shm", "test-"));
    createDirectory(elsewhere.path());
    const Path folder = realPath(scratch("01"));
    const Path file = makeFile(folder / "001.mp3");
    const Path archive = realPath(scratch("archive"));
    createDirectory(archive);

    const ReportedFileSystem reported(GetParam().reportedType);
    const FailingFileSystem watching([](const Path &) { return 0; });
    const int volumeFlushes = FailingFileSystem::volumeFlushes();
    Changes()
        .file(file)
        .folder(folder / "")
        .moved(archive / "a.mp3", folder / "a.mp3")
        .folder(elsewhere.path())
        .flush();

    EXPECT_EQ(std::size_t(FailingFileSystem::volumeFlushes() - volumeFlushes), GetParam().volumeFlushes);
    const Paths items = flushedItems();
    EXPECT_EQ(items.size(), GetParam().itemFlushes);
    if (GetParam().itemFlushes == 4)
        EXPECT_THAT(items, UnorderedElementsAre(file, folder, archive, realPath(elsewhere.path())));
}

const Case cases[] = {
    // A journal orders the entries: each file and folder on its own, never the whole file system.
    {"xfs", XFS_SUPER_MAGIC, 4, 0},
    {"btrfs", BTRFS_SUPER_MAGIC, 4, 0},
    // FAT and what is not known: each file system whole, once.
    {"fat", MSDOS_SUPER_MAGIC, 0, 2},
    {"exfat", EXFAT_SUPER_MAGIC, 0, 2},
    {"unknown", 0x1234, 0, 2},
    {"tmpfs", TMPFS_MAGIC, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Types, Flushing, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

TEST(FlushedChanges, AGoneFolderFailsAsAPulledDriveWould)
{
    EXPECT_EQ(flushMethodOf("/dev/shm"), FlushMethod::none);
    const ReportedFileSystem journaling(XFS_SUPER_MAGIC);
    EXPECT_THROW(Changes{scratch("gone")}.flush(), FileError);
}

} // namespace
} // namespace brumelo::test
