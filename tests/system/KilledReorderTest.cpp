#include "base/Text.h"
#include "library/LibraryModel.h"
#include "library/files/Numbering.h"
#include "platform/files/Files.h"
#include "support/library/TestLibrary.h"
#include "system/Guest.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Kills a process for real while it reorders a folder of a FAT32 card that is opened directly.
namespace brumelo::test {
namespace {

using Clock = std::chrono::steady_clock;

/// How far a reorder has come: how many tracks wait in its staging folder, and whether they have begun
/// to leave it for their new names.
struct Progress
{
    int staged = 0;
    bool isTowardTargets = false;

    /// Grows with every move, into staging and out of it, so that a look that comes late still
    /// finds a point at or beyond the one it waits for.
    int moves(int tracks) const { return isTowardTargets ? 2 * tracks - staged : staged; }
};

Progress progressIn(const Path &folder)
{
    Progress progress;
    for (const DirectoryEntry &staging : listDirectory(folder)) {
        if (!staging.name.startsWith(".brumelo-renumber-"))
            continue;
        for (const DirectoryEntry &entry : listDirectory(staging.path)) {
            progress.staged += entry.name.endsWith(".mp3");
            progress.isTowardTargets |= entry.name == u"journal-targets.json";
        }
    }
    return progress;
}

/// Reverses the folder in a child process, and kills it once `isFarEnough`, or lets it finish.
void reverse(const Path &folder, const std::function<bool(Progress)> &isFarEnough = {})
{
    Paths order = listTrackFiles(folder);
    std::ranges::reverse(order);
    const pid_t child = fork();
    if (child == 0) {
        // The guest has one processor: let the parent's looks come between the child's moves.
        setpriority(PRIO_PROCESS, 0, 19);
        int code = 0;
        try {
            applyTrackOrder(order, folder, ProfileCatalog());
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    if (isFarEnough) {
        while (waitpid(child, &status, WNOHANG) == 0) {
            try {
                if (isFarEnough(progressIn(folder)))
                    kill(child, SIGKILL);
            } catch (const FileError &) {
                // The staging folder went while it was listed.
            }
        }
    } else {
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reorder failed";
    }
}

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
    reverse(folder);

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
        const int staged = progressIn(folder).staged;
        ASSERT_GT(staged, 0);

        LibraryModel restarted;
        QSignalSpy reported(&restarted, &LibraryModel::leftoversRecovered);
        restarted.openRoot(card);
        waitUntilIdle(restarted);

        ASSERT_EQ(restarted.folders().size(), 1u);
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
