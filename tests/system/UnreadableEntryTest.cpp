#include "library/LibraryModel.h"
#include "support/library/TestLibrary.h"
#include "support/platform/Sandbox.h"
#include "system/Guest.h"

#include <sys/stat.h>

// Entries that the user's account cannot read, as a folder that another account made, on a real file
// system with permissions.
namespace brumelo::test {
namespace {

class UnreadableEntry : public GuestTest
{
};

TEST_F(UnreadableEntry, ASubfolderThatCannotBeReadHidesNoTrackOfItsFolder)
{
    LibraryModel library;
    await(library.createProfile("Mia"));
    const Path folder = library.rootURL().value() / "01";
    makeTracks(folder, {"Eins", "Zwei"});
    makeFile(folder / "privat/notiz.txt", "Notiz");
    ASSERT_EQ(::chmod((folder / "privat").c_str(), 0), 0);

    rescan(library);

    ASSERT_TRUE(library.folder(1));
    EXPECT_EQ(library.folder(1)->tracks.size(), 2u);
    EXPECT_EQ(library.scanError(), std::nullopt);
    ::chmod((folder / "privat").c_str(), 0755);
}

} // namespace
} // namespace brumelo::test
