/*
 * Drives the folder commands of the library against real folders on a card and checks both what
 * the library shows and what is on disk. Commands are coroutines: `run` takes one to its end, and
 * `failureOf` gives the text of its error. Files made behind the library's back reach it only
 * after a `rescan` or `reload`. The tests on `Restoring` start from a folder that was named, given
 * a cover and archived, and then bring it back under good and bad conditions.
 */
#include "LibraryTest.h"
#include "library/files/FolderNames.h"

namespace brumelo::test {
namespace {

using testing::Pair;
using Folders = LibraryTest;

TEST_F(Folders, CreatingReusesAnEmptyFolderOrTakesTheFirstNumber)
{
    EXPECT_EQ(failureOf(library.createFolder()), textOf(LibraryError::noCard));
    openCard(library, {{1, {"A"}}, {3, {"C"}}});
    // The first click makes folder 2, the lowest free number between 1 and 3. The second finds it
    // still empty and selects it again, so the count stays at 3. Showing the archive first proves
    // that the command also leaves that view.
    for (int click = 0; click < 2; ++click) {
        library.showArchive();
        run(library.createFolder());
        EXPECT_EQ(library.folders().size(), 3u);
        EXPECT_EQ(library.selectedFolder(), 2);
        EXPECT_FALSE(library.isShowingUnassigned());
    }

    // With a track in every number there is neither an empty folder to reuse nor a number to take.
    for (int number = 1; number <= maximumFolderNumber; ++number)
        makeFolders(root(), {{number, {"A"}}});
    library.reload();
    EXPECT_EQ(failureOf(library.createFolder()), textOf(LibraryError::noFolderSlots));
}

TEST_F(Folders, ASlotWithNothingButLitterIsFree)
{
    openCard(library, {{1, {}}});
    // Only 3, 4 and 5 count as taken: a picture, an unknown hidden file, and a plain file where
    // the folder would go. Folder 1 is empty and 2 holds just system litter, so 99 - 3 = 96
    // numbers are free.
    for (const char *name : {"02/.DS_Store", "02/._001.mp3", "03/cover.jpg", "04/.hidden", "05"})
        makeFile(root() / name);
    auto numbers = library.freeFolderNumbers();
    EXPECT_EQ(numbers.size(), 96u);
    numbers.resize(3);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 6));
}

TEST_F(Folders, ANameAndTheRecordsGoWithADeletedFolder)
{
    openProfile(library, {{1, {"A"}}});
    giveCover("A");
    run(library.renameFolder(1, "  Hörspiele\n"));
    EXPECT_EQ(library.folder(1)->customName, "Hörspiele");
    EXPECT_THAT(readFolderNames(root()), ElementsAre(Pair(1, "Hörspiele")));
    EXPECT_EQ(failureOf(library.renameFolder(2, "X")), textOf(LibraryError::noFolder));

    // Deleting a folder that does not exist succeeds, while renaming one is an error.
    run(library.deleteFolder(2));
    run(library.deleteFolder(1));
    EXPECT_THAT(titlesIn(trashedFiles() / "01"), ElementsAre("A"));
    // A new folder under the old number would bring any name or cover record left behind back into
    // view.
    makeFolders(root(), {{1, {"Neu"}}});
    rescan(library);
    EXPECT_FALSE(library.folder(1)->customName);
    EXPECT_THAT(covered(), IsEmpty());
}

class Restoring : public LibraryTest
{
protected:
    Restoring()
    {
        openProfile(library, {{7, {"A", "B"}}});
        giveCover("B");
        run(library.renameFolder(7, "Hörspiele"));
        run(library.archiveFolder(7));
        // Archiving leaves the new collection selected. The copy taken here keeps its URL and
        // tracks even after the library has moved on.
        collection = *library.selectedUnassignedFolder();
    }

    UnassignedMusicFolder collection;
};

TEST_F(Restoring, BringsAnArchivedFolderBackAsItWas)
{
    EXPECT_EQ(fileName(collection.url), "07 — Hörspiele");
    EXPECT_THAT(treeOf(root()), ElementsAre("07/", "advert/", "mp3/"));
    EXPECT_THAT(covered(), ElementsAre("B"));

    // Archiving left 07 empty on the card, and litter does not make it occupied.
    makeFile(root() / "07/.DS_Store");
    // The command starts its work at the call, so it holds the storage before anything awaits it,
    // and a second restore is refused.
    auto restore = library.restoreArchiveFolder(collection, 7);
    EXPECT_EQ(library.syncProgress(), "Stelle Archivsammlung wieder her…");
    EXPECT_EQ(errorOf([&] { await(library.restoreArchiveFolder(collection, 8)); }),
              textOf(LibraryError::profileStorageBusy));
    EXPECT_TRUE(run(std::move(restore)));

    EXPECT_THAT(treeOf(root()),
                ElementsAre(folderNamesFileName, "07/", "07/001.mp3", "07/002.mp3", "advert/", "mp3/"));
    EXPECT_EQ(library.selectedMusicFolder()->customName, "Hörspiele");
    EXPECT_THAT(covered(), ElementsAre("B"));
    EXPECT_THAT(titlesIn(trashedFiles() / "07 — Hörspiele"), ElementsAre("A", "B"));
    EXPECT_FALSE(library.isShowingUnassigned() || library.isSyncing());
}

TEST_F(Restoring, CanMoveTheOccupantAside)
{
    makeFolders(root(), {{7, {"X"}}, {8, {"Y"}}});
    rescan(library);
    run(library.renameFolder(7, "Musik"));
    run(library.setCover(coverImage(Qt::blue), "image/jpeg", tracks(7)));

    // Folders 7 and 8 are occupied, and 0 and 100 lie outside 1 to 99. The occupant cannot go to 8
    // or 100 either. The last pair is refused although 12 is free.
    const std::pair<int, std::optional<int>> refused[] = {{7, {}}, {0, {}},  {100, {}},
                                                          {7, 8},  {7, 100}, {8, 12}};
    for (const auto &[target, occupant] : refused)
        EXPECT_EQ(failureOf(library.restoreArchiveFolder(collection, target, occupant)),
                  textOf(LibraryError::archiveRestoreDestinationUnavailable));

    // X moves to 12 together with its name and cover, which must not mix with those that return to
    // 7.
    EXPECT_TRUE(run(library.restoreArchiveFolder(collection, 7, 12)));
    EXPECT_THAT(titlesOf(tracks(7)), ElementsAre("A", "B"));
    EXPECT_THAT(titlesOf(tracks(12)), ElementsAre("X"));
    EXPECT_THAT(readFolderNames(root()), ElementsAre(Pair(7, "Hörspiele"), Pair(12, "Musik")));
    EXPECT_THAT(covered(), ElementsAre("B", "X"));
}

TEST_F(Restoring, ACollectionThatTheTrashRefusesStays)
{
    // The tracks reach folder 3, but the collection cannot leave the archive. The result is then
    // false instead of an error, and B has its cover in both places.
    const FailingFileSystem failing(fileName(collection.url), EACCES);
    EXPECT_FALSE(run(library.restoreArchiveFolder(collection, 3)));
    EXPECT_EQ(library.selectedUnassignedFolderID(), collection.url);
    EXPECT_THAT(covered(), ElementsAre("B", "B"));
}

TEST_F(Restoring, ACollectionWhoseMoveToTheTrashIsNotFlushedCountsAsKept)
{
    bool isMoved = false;
    // An empty path stands for a flush. Flushes fail only once the collection's name has been
    // seen, so the copy to the card is not disturbed.
    const FailingFileSystem failing([&](const Path &path) {
        isMoved = isMoved || fileName(path) == fileName(collection.url);
        return isMoved && path.empty() ? EIO : 0;
    });
    EXPECT_FALSE(run(library.restoreArchiveFolder(collection, 3)));
    EXPECT_TRUE(isMoved);
    EXPECT_THAT(titlesOf(tracks(3)), ElementsAre("A", "B"));
}

TEST_F(Restoring, RefusesALinkAndAVanishedCollection)
{
    std::filesystem::create_symlink(collection.tracks[0].url, collection.url / "link.mp3");
    rescan(library);
    // The refusal comes before anything is copied, so 07 is still empty.
    EXPECT_EQ(failureOf(library.restoreArchiveFolder(*library.selectedUnassignedFolder(), 7)),
              textOf(LibraryError::symbolicLink, "link.mp3"));
    EXPECT_THAT(treeOf(root()), ElementsAre("07/", "advert/", "mp3/"));

    removeItem(collection.url);
    EXPECT_EQ(failureOf(library.restoreArchiveFolder(collection, 7)),
              textOf(LibraryError::archiveRestoreSourceUnavailable));
}

TEST_F(Restoring, ReportsWhatItCouldNotUndo)
{
    makeFile(profileFolderURL(*library.activeProfile()) / "Brumelo Manager Metadata/tracks.json", "{");
    const FailingFileSystem failing("001.mp3", EIO);
    // The message tells the user which copy is left to check. The folder's name must not stay
    // behind in the names file, nor the library remain busy.
    EXPECT_THAT(failureOf(library.restoreArchiveFolder(collection, 3)),
                HasText("Prüfe die Profilordner: wiederhergestellte Kopie 03: "));
    EXPECT_THAT(readFolderNames(root()), IsEmpty());
    EXPECT_FALSE(library.isSyncing());
}

} // namespace
} // namespace brumelo::test
