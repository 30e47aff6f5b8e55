/*
 * Interrupts reorders of 200 tracks at four points, two while tracks gather in staging and two
 * while they leave it. After each kill a new `LibraryModel` opens the card and has to bring the
 * staged tracks back. All rounds share one folder, so each starts from whatever order the last
 * recovery left.
 */
#include "base/Text.h"
#include "library/LibraryModel.h"
#include "platform/files/Files.h"
#include "support/library/TestLibrary.h"
#include "system/Guest.h"
#include "system/KilledReorders.h"

#include <QRegularExpression>
#include <QSignalSpy>

// Kills a process for real while it reorders a folder of a FAT32 card that is opened directly.
namespace brumelo::test {
namespace {

using Clock = std::chrono::steady_clock;

class KilledReorder : public GuestTest
{
};

TEST_F(KilledReorder, KeepsTheChaptersOfACardInOneOfTheirOrders)
{
    const QString partition = cardDisk + '1';
    partitionAsBought(cardDisk);
    asRoot(formatted("mkfs.fat -F 32 -n BRUMELO %1 >/dev/null", partition));
    const Path card = mountAsUser(partition).url;
    const Path folder = card / "01";
    QStringList chapters;
    for (int index = 1; index <= 200; ++index)
        chapters << formatted("Kapitel %1", index);
    makeTracks(folder, chapters);
    // Without a condition this reorder runs to its end, so one that fails by itself shows here
    // before any kill.
    reverse(folder);

    // Moves count up to 400 for 200 tracks: 220 means that 180 are still staged and 20 have left,
    // 300 that 100 have left.
    const std::pair<const char *, std::function<bool(Progress)>> points[] = {
        {"after 20 went into staging", [](Progress at) { return at.moves(200) >= 20; }},
        {"after 150 went into staging", [](Progress at) { return at.moves(200) >= 150; }},
        {"after 20 left staging", [](Progress at) { return at.moves(200) >= 220; }},
        {"after 100 left staging", [](Progress at) { return at.moves(200) >= 300; }},
    };
    for (const auto &[point, isFarEnough] : points) {
        SCOPED_TRACE(point);
        const QStringList before = titlesIn(folder);
        QStringList reversed = before;
        std::ranges::reverse(reversed);
        reverse(folder, isFarEnough);
        // Count before the library opens the card, since recovery empties staging and its message
        // must name this number.
        const int staged = progressIn(folder).staged;
        ASSERT_GT(staged, 0);

        LibraryModel restarted;
        QSignalSpy reported(&restarted, &LibraryModel::leftoversRecovered);
        restarted.openRoot(card);
        waitUntilIdle(restarted);

        ASSERT_EQ(restarted.folders().size(), 1u);
        // Either order is fine, but not a mixture, a lost track or a duplicate.
        EXPECT_THAT(titlesOf(restarted.folders().front().tracks), testing::AnyOf(before, reversed));
        EXPECT_THAT(treeOf(folder).filter(".brumelo-"), testing::IsEmpty());
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(
            reported.at(0).at(0).toString(),
            formatted("%1 Tracks aus einem unterbrochenen Vorgang nach „Ordner 01“ zurückgeholt.", staged));
    }
}

} // namespace
} // namespace brumelo::test
