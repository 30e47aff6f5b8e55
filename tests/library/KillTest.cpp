#include "LibraryTest.h"
#include "base/Text.h"
#include "library/files/Numbering.h"
#include "library/profiles/ProfileCatalog.h"
#include "support/platform/KilledChild.h"
#include "support/platform/QuietFork.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <chrono>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Kills a process for real while it reorders a folder, at points spread over its work.
namespace brumelo::test {
namespace {

using Clock = std::chrono::steady_clock;

/// Whether the tracks have covers, or are an audiobook's chapters, whose only record is their order.
class Killed : public LibraryTest, public testing::WithParamInterface<bool>
{
protected:
    Killed()
    {
        for (int index = 0; index < 200; ++index)
            titles << QString::number(index);
        profile = openProfile(library, {{1, titles}});
        const CatalogFolders folders = catalogFolders(profile);
        // Three covers, and tracks without one between them.
        for (int colour = 0; GetParam() && colour < 3; ++colour) {
            Paths tracks;
            for (int index = colour; index < 200; index += 4)
                tracks.push_back(root() / "01" / trackFileName(index));
            LocalMetadataStore::setCover(coverImage(QColor::fromHsv(colour * 100, 255, 255)), tracks,
                                         folders);
        }
        rescan(library);
        for (const MusicTrack &track : tracks(1))
            covers[track.title] = track.coverURL;
        std::filesystem::copy(profileFolderURL(profile), scratch("original"),
                              std::filesystem::copy_options::recursive);
    }

    /// Reverses folder 1 in a child process, and kills it after `delay`, or lets it finish.
    Clock::duration reorder(std::optional<Clock::duration> delay)
    {
        removeItem(profileFolderURL(profile));
        std::filesystem::copy(scratch("original"), profileFolderURL(profile),
                              std::filesystem::copy_options::recursive);
        Paths order = listTrackFiles(root() / "01");
        std::ranges::reverse(order);
        const ProfileCatalog catalog(profile);

        const auto start = Clock::now();
        const pid_t child = forkQuietly();
        if (child == 0) {
            // A failure must end the child here, not run the rest of the tests in it as well.
            int code = 0;
            try {
                applyTrackOrder(order, root() / "01", catalog);
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
        if (delay) {
            std::this_thread::sleep_until(start + *delay);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        } else {
            EXPECT_TRUE(endedWell(child)) << "the reorder failed";
        }
        return Clock::now() - start;
    }

    /// The tracks that wait in the staging folder.
    int stagedCount() const
    {
        return int(
            treeOf(root() / "01").filter(QRegularExpression(R"(^\.brumelo-renumber-.*\.mp3$)")).size());
    }

    QStringList titles;
    LibraryProfile profile;
    std::map<QString, std::optional<Path>> covers;
};

TEST_P(Killed, EveryTrackComesBackInOneOfTheOrdersWithItsOwnCover)
{
    QStringList reversed = titles;
    std::ranges::reverse(reversed);
    const Clock::duration whole = reorder(std::nullopt);
    for (int tenth = 1; tenth <= 9; ++tenth) {
        SCOPED_TRACE(testing::Message() << "killed after " << tenth << " tenths");
        reorder(whole * tenth / 10);
        const int staged = stagedCount();
        LibraryModel restarted;
        QSignalSpy reported(&restarted, &LibraryModel::leftoversRecovered);
        waitUntilIdle(restarted);
        ASSERT_EQ(restarted.folders().size(), 1u);
        const MusicTracks &shown = restarted.folders().front().tracks;
        EXPECT_THAT(titlesOf(shown), testing::AnyOf(titles, reversed));
        for (const MusicTrack &track : shown)
            EXPECT_EQ(track.coverURL, covers.at(track.title)) << track.title.toStdString();
        if (staged == 0)
            continue;
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported.at(0).at(0).toString(),
                  formatted(staged == 1
                                ? "%1 Track aus einem unterbrochenen Vorgang nach „Ordner 01“ zurückgeholt."
                                : "%1 Tracks aus einem unterbrochenen Vorgang nach „Ordner 01“ zurückgeholt.",
                            staged));
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, Killed, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return info.param ? "WithCovers" : "WithoutCovers";
});

} // namespace
} // namespace brumelo::test
