#include "LibraryScreen.h"
#include "library/CardLayout.h"
#include "support/platform/FailingFileSystem.h"

namespace brumelo::test {
namespace {

using namespace std::chrono_literals;

/// From here on the tracks stand in their new order, which is not yet on the medium.
bool leavesRenumbering(const Path &renamed)
{
    return fileName(renamed.parent_path()).startsWith(".brumelo-renumber-")
           && isTrackFileName(fileName(renamed));
}

class SlowDisk : public LibraryScreen
{
protected:
    SlowDisk()
    {
        openProfile(library, {{1, {"Eins", "Zwei", "Drei"}}});
        idle();
    }

    bool isReadingPageShown() const { return shownText(&view).contains("Bibliothek wird eingelesen"); }
};

TEST_F(SlowDisk, AReorderNamesItselfAndShowsItsResultOnlyOnceItIsOnTheMedium)
{
    clickCell(0, number);
    HeldFlushes slowDisk(leavesRenumbering);
    click(&view, "Nach unten");
    ASSERT_TRUE(waitUntil([&] { return slowDisk.isHolding(); }));
    EXPECT_TRUE(waitUntil([&] { return app.status() == "Ändere die Reihenfolge in Ordner 01…"; }))
        << app.status().toStdString();
    EXPECT_THAT(columnTexts(title), ElementsAre("Eins", "Zwei", "Drei"));
    snapshot(&view, "library-reordering");

    // The rows name files that have moved since. A click on one waits for the rescan of the command.
    clickRowButton(1, TrackDelegate::RowButton::play);
    EXPECT_FALSE(library.isLoading());
    // A rescan that comes meanwhile, as after a mount, leaves the tracks in view while it waits its turn.
    library.reload();
    EXPECT_FALSE(waitUntil([&] { return isReadingPageShown(); }, 2s));
    EXPECT_THAT(columnTexts(title), ElementsAre("Eins", "Zwei", "Drei"));

    slowDisk.release();
    idle();
    EXPECT_THAT(columnTexts(title), ElementsAre("Zwei", "Eins", "Drei"));
    EXPECT_THAT(titlesIn(*library.rootURL() / "01"), ElementsAre("Zwei", "Eins", "Drei"));
    EXPECT_EQ(app.status(), "Bereit");
}

} // namespace
} // namespace brumelo::test
