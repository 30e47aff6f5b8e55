#pragma once

#include "library/LibraryModel.h"
#include "platform/files/TemporaryItem.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Waiting.h"
#include "support/platform/FailingFileSystem.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"

#include <linux/magic.h>

/// Libraries with tracks, for any `LibraryModel` (also an `AppModel`'s):
///
///     LibraryModel library;
///     openProfile(library, {{1, {"Eins", "Zwei"}}, {2, {}}});
///     finish(library, library.moveTrack(0, 1));
///     EXPECT_THAT(titlesOf(library.visibleTracks()), ElementsAre("Zwei", "Eins"));
namespace brumelo::test {

/// The titles of the tracks, by folder number.
using FolderTitles = std::map<int, QStringList>;

/// Writes "001.mp3" onwards, each a short silent MP3 with its title, and gives the folder.
Path makeTracks(const Path &folder, const QStringList &titles);

/// Writes the numbered folders below `root`, and gives `root`.
Path makeFolders(const Path &root, const FolderTitles &folders);

/// Mounts a simulated card with these folders and one file in each of "mp3" and "advert".
Path makeCard(const FolderTitles &folders = {}, const QString &label = "BRUMELO",
              const std::optional<QString> &uuid = "1AB0-9D35");

/// A simulated card on a file system of its own, reached by a link at its mount point. When it is
/// pulled, an empty folder of the sandbox's file system is left there, as a manual or fstab mount
/// leaves its mount point.
class CardOnItsOwnDisk
{
public:
    explicit CardOnItsOwnDisk(const FolderTitles &folders = {},
                              const std::optional<QString> &uuid = "1AB0-9D35");

    const Path &mountPoint() const { return m_mountPoint; }
    /// Also after it was pulled.
    const Path &files() const { return m_files; }

    /// Also in the verdict of a `FailingFileSystem`, which it passes by. Without `announce`, it is as
    /// if the notice of the unmount had not arrived yet.
    void pull(bool announce = true) noexcept;
    /// After `pull`: the same card, with what it held then, in the same reader.
    void plugBackIn();

    /// After `pull`: another card with what this one held then, in the same reader, made as by `swap`.
    void plugInAnother(const std::optional<QString> &uuid);

    /// Another card with the same files takes its place in the same reader, with the same device and
    /// mount: its file system, and so each of its folders, is made anew, with `uuid`.
    void swap(const std::optional<QString> &uuid);

private:
    /// As a card has, whatever the disk beneath: every command flushes as it does on a card.
    ReportedFileSystem m_fat{MSDOS_SUPER_MAGIC};
    TemporaryItem m_disk;
    Path m_files;
    Path m_mountPoint;
    std::optional<QString> m_uuid;
};

/// Each returns when the library is open and scanned. `openCard` gives the card's root.
Path openCard(LibraryModel &library, const FolderTitles &folders = {});
LibraryProfile openProfile(LibraryModel &library, const FolderTitles &folders = {},
                           const QString &name = "Kinderzimmer");

/// Runs the event loop until no command, scan or volume discovery is left.
void waitUntilIdle(LibraryModel &library);
void rescan(LibraryModel &library);

/// `await` for a command, and then `waitUntilIdle`, also when the command throws.
template <typename T>
T finish(LibraryModel &library, Task<T> command)
{
    (void)waitUntil([&] { return command.isDone(); });
    waitUntilIdle(library);
    return await(std::move(command));
}

QStringList titlesOf(const MusicTracks &tracks);

/// The titles in the MP3 files of a folder, read from the disk, in the order of their names.
QStringList titlesIn(const Path &folder);

/// The tracks of the present view that have these titles.
TrackIDs idsOf(const LibraryModel &library, const QStringList &titles);

} // namespace brumelo::test
