#include "LibraryTest.h"

// A pulled card or an unplugged drive can leave its empty mount point on the system disk, where
// nothing may be written: the next mount would hide it.
namespace brumelo::test {
namespace {

class GoneCard : public LibraryTest
{
protected:
    GoneCard()
    {
        library.openRoot(card.mountPoint());
        waitUntilIdle(library);
        library.showFolder(1);
    }

    CardOnItsOwnDisk card{{{1, {"A", "B", "C"}}}};
};

TEST_F(GoneCard, AFailedRenumberingIsNotUndoneBelowTheMountPoint)
{
    // Pulled after its tracks took their new names, before they reached the medium.
    bool isPulled = false;
    const FailingFileSystem failing([&](const Path &path) {
        if (!path.empty() || std::exchange(isPulled, true))
            return 0;
        card.pull(false);
        return EIO;
    });
    EXPECT_THROW(run(library.moveTrack(0, 2)), FileError);

    EXPECT_THAT(treeOf(card.mountPoint()), IsEmpty());
    EXPECT_THAT(titlesIn(card.files() / "01"), ElementsAre("B", "C", "A"));
}

} // namespace
} // namespace brumelo::test
