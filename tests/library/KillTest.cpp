#include "LibraryTest.h"
#include "library/files/Numbering.h"
#include "library/profiles/ProfileCatalog.h"

#include <chrono>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Kills a process for real while it reorders a folder, at points spread over its work.
namespace brumelo::test {
namespace {

using Clock = std::chrono::steady_clock;

class Killed : public LibraryTest
{
protected:
    Killed()
    {
        QStringList titles;
        for (int index = 0; index < 200; ++index)
            titles << QString::number(index);
        profile = openProfile(library, {{1, titles}});
        const CatalogFolders folders = catalogFolders(profile);
        // Three covers, and tracks without one between them.
        for (int colour = 0; colour < 3; ++colour) {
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
        const pid_t child = fork();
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
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!delay)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reorder failed";
        return Clock::now() - start;
    }

    LibraryProfile profile;
    std::map<QString, std::optional<Path>> covers;
};

TEST_F(Killed, EveryTrackComesBackWithItsOwnCover)
{
    const Clock::duration whole = reorder(std::nullopt);
    for (int tenth = 1; tenth <= 9; ++tenth) {
        SCOPED_TRACE(testing::Message() << "killed after " << tenth << " tenths");
        reorder(whole * tenth / 10);
        LibraryModel restarted;
        waitUntilIdle(restarted);
        ASSERT_EQ(restarted.folders().size(), 1u);
        const MusicTracks &shown = restarted.folders().front().tracks;
        EXPECT_EQ(shown.size(), 200u);
        for (const MusicTrack &track : shown)
            EXPECT_EQ(track.coverURL, covers.at(track.title)) << track.title.toStdString();
    }
}

} // namespace
} // namespace brumelo::test
