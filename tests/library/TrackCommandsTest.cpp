/*
 * Runs the library's track commands (deleting, reordering, archiving, assigning, trashing, writing
 * tags and covers) on files on disk and compares the titles in order, the file names and the
 * tracks that have a cover. The Tracks fixture begins with a profile of two numbered folders,
 * while the Tags tests open the card or profile they need. Commands are asynchronous: run() waits
 * for one, failureOf() yields the message it failed with, and detach() lets it go on while the
 * test issues the next. Track IDs are looked up when ids() is called, so a view has to be shown
 * before its titles are resolved.
 */
#include "LibraryTest.h"

#include <linux/magic.h>

namespace brumelo::test {
namespace {

// One-letter titles let an order be read as a single string. Folder 1 holds A to E in 001.mp3 to
// 005.mp3, so "ACDE" means that B is gone and the others kept their order.
class Tracks : public LibraryTest
{
protected:
    Tracks() { openProfile(library, {{1, {"A", "B", "C", "D", "E"}}, {2, {"X"}}}); }

    QString order(int number = 1) const { return titlesOf(tracks(number)).join(""); }
    // Resolves the titles against what the library lists at this moment. A test that wants an
    // outdated ID has to keep the result from before the change.
    TrackIDs ids(const QStringList &titles) const { return idsOf(library, titles); }
};

TEST_F(Tracks, DeletingClosesTheGapAndCoversFollow)
{
    giveCover("B");
    giveCover("D");
    // This name carries no track number, so closing the gap must neither rename nor remove the
    // file.
    makeFile(root() / "01/song.mp3");
    Paths announced;
    QObject::connect(&library, &LibraryModel::aboutToMoveTracks,
                     [&](const Paths &urls) { announced = urls; });
    run(library.deleteTracks(ids({"B"})));

    EXPECT_EQ(order(), "ACDE");
    EXPECT_THAT(treeOf(root() / "01"), ElementsAre("001.mp3", "002.mp3", "003.mp3", "004.mp3", "song.mp3"));
    // B's cover goes with B. D keeps its own although its file changes from 004.mp3 to 003.mp3.
    EXPECT_THAT(covered(), ElementsAre("D"));
    // A stays at 001.mp3. The deleted 002.mp3 and the three files that move down from 003, 004 and
    // 005 make four.
    EXPECT_EQ(announced.size(), 4u);

    library.showSystemFolder("mp3");
    // With a system folder shown there is no numbered folder to delete from, so even an empty list
    // is an error and does not pass as nothing to do.
    EXPECT_EQ(failureOf(library.deleteTracks({})), textOf(LibraryError::noFolder));
}

TEST_F(Tracks, DeletingFollowsTheViewAndTakesAnEmptiedCollectionAlong)
{
    run(library.archiveFolder(1));
    const Path collection = library.selectedUnassignedFolderID().value();
    // Folder 1 is still the selected number while its archived collection is on view. A delete
    // that went by the number would look in the wrong place.
    ASSERT_EQ(library.selectedFolder(), 1);
    run(library.deleteTracks(ids({"A", "B"})));
    // A collection keeps its file names: without 001 and 002 the rest still begins at 003, whereas
    // a numbered folder would be renumbered from 001.
    EXPECT_THAT(treeOf(collection), ElementsAre("003.mp3", "004.mp3", "005.mp3"));
    run(library.deleteTracks(ids({"C", "D", "E"})));
    EXPECT_FALSE(itemExists(collection) || library.selectedUnassignedFolderID());
}

TEST_F(Tracks, OneTrackMovesToAnyPosition)
{
    giveCover("A");
    // The second argument is the index the track has afterwards. Taking A out of ABCDE leaves
    // BCDE, and putting it at index 2 gives BCADE.
    run(library.moveTrack(0, 2));
    EXPECT_EQ(order(), "BCADE");
    EXPECT_THAT(covered(), ElementsAre("A"));
    // Takes D from index 3 to the front, which turns BCADE into DBCAE. The two moves that follow
    // use -1 and 5, both outside the valid 0 to 4; they end without an error and change nothing.
    run(library.moveTrack(3, 0));
    run(library.moveTrack(-1, 0));
    run(library.moveTrack(0, 5));
    EXPECT_EQ(order(), "DBCAE");
}

TEST_F(Tracks, TheSelectionMovesAsOneBlock)
{
    // A scattered selection is gathered at its first track and shifted by the direction. B and D
    // start at index 1: one up puts them at 0 (BDACE), one down at 2 among the remaining A, C, E
    // (ACBDE). If the selection already touches the end it is moving towards, as A does at the top
    // and E at the bottom, the order stays as it is and the block is not even gathered.
    const std::tuple<QStringList, int, const char *> cases[] = {{{"B", "D"}, -1, "BDACE"},
                                                                {{"B", "D"}, 1, "ACBDE"},
                                                                {{"A", "C"}, -1, "ABCDE"},
                                                                {{"B", "E"}, 1, "ABCDE"},
                                                                {{"C"}, 0, "ABCDE"}};
    for (const auto &[selection, direction, expected] : cases) {
        // Each case needs the original order again, and the rescan makes the library list the
        // rewritten files before ids() looks them up.
        makeTracks(root() / "01", {"A", "B", "C", "D", "E"});
        rescan(library);
        library.setSelectedTrackIDs(ids(selection));
        run(library.moveSelectedTracks(direction));
        EXPECT_EQ(order(), expected);
        // The selection is dropped in each case, also when no track moved.
        EXPECT_THAT(library.selectedTrackIDs(), IsEmpty());
    }
}

TEST_F(Tracks, GoToTheArchiveAndBackWithTheirCovers)
{
    giveCover("B");
    // Takes the name that B's file has in folder 1, so archiving B has to evade it: B becomes "002
    // (2).mp3" and the older file stays untouched.
    makeTaggedMP3(library.writableArchiveURL() / "002.mp3", {.title = "Alt"});
    run(library.moveTracksToArchive(ids({"B", "D"})));
    EXPECT_EQ(order(), "ACE");
    EXPECT_THAT(treeOf(library.writableArchiveURL()), ElementsAre("002 (2).mp3", "002.mp3", "004.mp3"));
    ASSERT_TRUE(library.isShowingUnassigned());

    // The IDs are passed as D, B but arrive as B, D: the order comes from the archive's list, not
    // from the argument.
    run(library.assignTracksToFolder(ids({"D", "B"}), 2));
    EXPECT_EQ(order(2), "XBD");
    EXPECT_THAT(treeOf(library.writableArchiveURL()), ElementsAre("002.mp3"));
    // B's cover has survived two moves and a change of file name, from 002.mp3 to "002 (2).mp3"
    // and on into folder 2.
    EXPECT_THAT(covered(), ElementsAre("B"));
}

TEST_F(Tracks, AFailedAssignNamesTheArchiveTrackAndAFailedReorderTheTrack)
{
    makeTaggedMP3(library.writableArchiveURL() / "Lied.mp3", {.title = "Lied"});
    library.showArchive();
    rescan(library);
    // Created after the rescan, so the library still takes 002.mp3 to be the next free name in
    // folder 2 and finds it occupied when it moves the file.
    makeTaggedMP3(root() / "02/002.mp3", {.title = "Z"});
    EXPECT_THAT(
        failureOf(library.assignTracksToFolder(ids({"Lied"}), 2)),
        HasText("„Lied.mp3“ konnte nicht nach „02/002.mp3“ verschoben werden. Am Ziel gibt es bereits "
                "einen Eintrag mit diesem Namen."));

    library.showFolder(1);
    // Refuses the working names a reorder uses. The message must still name a track's file, since
    // a working name would tell the user nothing.
    const FailingFileSystem failing(
        [](const Path &path) { return fileName(path).startsWith(".brumelo-renumber-") ? EACCES : 0; });
    EXPECT_THAT(failureOf(library.moveTrack(0, 2)), HasText("„002.mp3“ konnte nicht angelegt werden."));
}

TEST_F(Tracks, AssigningNeverOverfillsAFolderOrReplacesATrack)
{
    // 251 tracks and the five archived ones would make 256, which is over the limit, so the whole
    // assignment is refused.
    makeFolders(root(), {{3, QStringList(251, "Y")}});
    // X is 001, so five tracks added behind it run into number 004. The existing name differs from
    // 004.mp3 in case alone and has to count as taken, because a card's file system does not tell
    // the two apart.
    makeTaggedMP3(root() / "02/004.MP3", {.title = "Z"});
    run(library.archiveFolder(1));
    const TrackIDs all = ids({"A", "B", "C", "D", "E"});

    EXPECT_EQ(failureOf(library.assignTracksToFolder(all, 3)), textOf(LibraryError::trackLimit));
    EXPECT_THROW(run(library.assignTracksToFolder(all, 2)), FileError);
    // The failed assignment leaves none of the five behind in folder 2, not even those whose
    // numbers were free.
    EXPECT_THAT(titlesIn(root() / "02"), ElementsAre("X", "Z"));

    // Folder 1 became free when it was archived, so the same IDs fit there. They are still valid
    // after two failures, and the emptied collection disappears with its last track.
    run(library.assignTracksToFolder(all, 1));
    EXPECT_EQ(order(), "ABCDE");
    EXPECT_THAT(treeOf(library.writableArchiveURL()), IsEmpty());
}

TEST_F(Tracks, RecordsFollowTheFilesHandledBeforeAFailure)
{
    giveCover("A");
    giveCover("B");
    {
        // Both commands get past their first track and fail on E's file. The scope ends before the
        // reorder below, which has to rename that same file.
        const FailingFileSystem failing("005.mp3", EIO);
        EXPECT_THROW(run(library.deleteTracks(ids({"A", "E"}))), FileError);
        EXPECT_THROW(run(library.moveTracksToArchive(ids({"B", "E"}))), FileError);
    }
    library.showFolder(1);
    run(library.moveTrack(0, 1));
    // A was deleted and B archived before the failures, which leaves C, D and E. Moving index 0 to
    // 1 gives DCE, so the list matches the files and not the state before the commands.
    EXPECT_EQ(order(), "DCE");
    // A's record is gone with its file, while B's has followed the file into the archive.
    EXPECT_THAT(covered(), ElementsAre("B"));
}

TEST_F(Tracks, WhatAFailureLeftMovedIsFlushedWithItsFileSystem)
{
    giveCover("B");
    giveCover("E");
    // Archiving moves "002.mp3" out of the folder, then fails on "005.mp3"; its journal must outlast
    // that move until the file system is flushed. The reorder fails toward its targets and on its way
    // back, and what it has moved by then must be flushed as well.
    const ReportedFileSystem fat(MSDOS_SUPER_MAGIC);
    // Holds the flush count at the latest refusal. -1 means that nothing has been refused yet,
    // which also keeps the journal check below from matching.
    int flushesAtRefusal = -1;
    bool isJournalGoneUnflushed = false;
    const auto verdict = [&](const QString &refused, const Path &path) {
        // Refuses the named file. Once "journal.json" has been refused, whatever lies in the
        // renumbering directory is refused too, so the way back fails as well.
        if (fileName(path) == refused
            || (flushesAtRefusal >= 0 && refused == "journal.json"
                && fileName(path.parent_path()).startsWith(".brumelo-renumber-"))) {
            flushesAtRefusal = FailingFileSystem::volumeFlushes();
            return EIO;
        }
        // An equal count means no flush since the refusal, so the journal is being touched while
        // the moves made before it may not be on the disk yet.
        if (fileName(path) == "journal.json" && flushesAtRefusal == FailingFileSystem::volumeFlushes())
            isJournalGoneUnflushed = true;
        return 0;
    };
    {
        const FailingFileSystem failing([&](const Path &path) { return verdict("005.mp3", path); });
        EXPECT_THROW(run(library.moveTracksToArchive(ids({"B", "E"}))), FileError);
    }
    // Proves that the refusal took place; without it the next check would pass for want of a
    // failure.
    EXPECT_GE(flushesAtRefusal, 0);
    EXPECT_FALSE(isJournalGoneUnflushed);

    library.showFolder(1);
    // With the old count left in place, the renumbering directory would be refused from the start
    // and the reorder would fail before it had moved anything.
    flushesAtRefusal = -1;
    {
        const FailingFileSystem failing([&](const Path &path) { return verdict("journal.json", path); });
        EXPECT_THROW(run(library.moveTrack(0, 2)), FileError);
        EXPECT_GE(flushesAtRefusal, 0);
        EXPECT_GT(FailingFileSystem::volumeFlushes(), flushesAtRefusal);
    }
}

TEST_F(Tracks, ACommandOnAnOutdatedListNeverHitsAnotherTrack)
{
    const TrackIDs chosen = ids({"A"});
    const MusicTrack track = tracks(1).front();
    // Started but not awaited, so the commands below are issued with IDs and a track from before
    // the move. By the time they act, 001.mp3 is B, and all three have to notice this and refuse.
    library.moveTrack(0, 1).detach();
    EXPECT_EQ(failureOf(library.deleteTracks(chosen)), textOf(LibraryError::trackChanged, "001.mp3"));
    EXPECT_EQ(failureOf(library.writeTrackMetadata({.title = "?"}, track, true)),
              textOf(LibraryError::trackChanged, "001.mp3"));
    EXPECT_EQ(failureOf(library.setCover(coverImage(), "image/jpeg", {track})),
              textOf(LibraryError::trackChanged, "001.mp3"));
    EXPECT_EQ(order(), "BACDE");
    // The refused setCover must not have given its picture to B, which now has the name that A
    // had.
    EXPECT_THAT(covered(), IsEmpty());
}

TEST_F(Tracks, AnEditThatIsCommittedJustBeforeAReorderLandsOnItsTrack)
{
    const MusicTrack track = tracks(1).front();
    // This write changes the file, so the track value taken above is out of date when the edit in
    // the signal handler uses it. That edit must be accepted all the same, as the change was the
    // library's own.
    run(library.writeTrackMetadata({.title = "Q"}, track, false));
    // The signal comes just before files are renamed. An edit begun here has to reach the file
    // that was at index 0 and not the one that takes over its name.
    QObject::connect(&library, &LibraryModel::aboutToRearrange,
                     [&] { library.writeTrackMetadata({.title = "N"}, track, true).detach(); });
    run(library.moveTrack(0, 4));
    EXPECT_EQ(order(), "BCDEN");
}

TEST_F(Tracks, TrashingFindsTheChosenFilesAfterRenumbering)
{
    giveCover("A");
    giveCover("C");
    // Records the file's state next to its path, so that trashing can tell the chosen file from
    // another one that has the path later.
    const auto chosen = [](const Path &url) { return ChosenFile{url, fileInfo(url).value()}; };
    const std::vector files{chosen(root() / "01/001.mp3"), chosen(makeFile(scratch("own.wav"))),
                            chosen(makeFile(scratch("replaced.wav")))};
    // Same path, other content than when it was chosen, so this file must stay where it is.
    makeFile(scratch("replaced.wav"), "another file");
    run(library.moveTrack(0, 1));

    // A is in 002.mp3 by now and is still found. The result names the paths as they were passed
    // in, so the caller can match them to its own list.
    EXPECT_THAT(run(library.trashFiles(files)), testing::UnorderedElementsAre(files[0].url, files[1].url));
    EXPECT_EQ(order(), "BCDE");
    // Trashing closes the gap as deleting does: four tracks end at 004.mp3.
    EXPECT_EQ(fileName(tracks(1).back().url), "004.mp3");
    EXPECT_THAT(covered(), ElementsAre("C"));
    EXPECT_THAT(titlesIn(trashedFiles()), ElementsAre("A"));
}

using Tags = LibraryTest;

TEST_F(Tags, OnACardCoversStayInTheFiles)
{
    openCard(library, {{1, {"A"}}});
    const MusicTrack track = tracks(1).front();
    run(library.setCover(coverImage(), "image/jpeg", {track}));
    // Also when the write comes after a profile was opened.
    openProfile(library);
    // The track belongs to the card although a profile is open now. Going by the open library
    // would apply the profile's rule and take the picture out of the file.
    run(library.writeTrackMetadata({.title = "Neu"}, track, true));
    EXPECT_EQ(ID3Tag::readMetadata(track.url).title, "Neu");
    EXPECT_TRUE(ID3Tag::readEmbeddedPicture(track.url));
}

TEST_F(Tags, OnACardACoverForSeveralTracksNamesTheOneThatRefusesIt)
{
    // An ID3v2.2 tag with a frame that cannot be carried over, so a write has to refuse the file
    // rather than lose the frame.
    const QByteArray refusing = id3Tag(id3Frame("CRM", "x", 2), 2) + silentAudio();
    const QString reason =
        "Der ID3v2.2-Tag enthält den nicht unterstützten Frame CRM; die Datei wurde nicht geändert.";
    // The number is the index of the refusing track. At 1, one of three has the cover and a track
    // follows that was not tried; at 2, two have it and none follows, so the wording differs.
    const std::pair<qsizetype, QString> cases[] = {
        {1, "„002.mp3“ und die Tracks danach haben es nicht erhalten (gespeichert ist es in 1 von 3 Tracks): "
                + reason},
        {2, "„003.mp3“ hat es nicht erhalten (gespeichert ist es in 2 von 3 Tracks): " + reason},
    };
    for (const auto &[index, text] : cases) {
        openCard(library, {{1, {"A", "B", "C"}}});
        MusicTracks chosen = tracks(1);
        // The file was replaced after it was listed. Without the new file information the write
        // would fail as a changed track before reaching the tag.
        chosen[index].file = fileInfo(makeFile(chosen[index].url, refusing));

        EXPECT_EQ(failureOf(library.setCover(coverImage(), "image/jpeg", chosen)), text);
        for (qsizetype other = 0; other < std::ssize(chosen); ++other)
            EXPECT_EQ(ID3Tag::readEmbeddedPicture(chosen[other].url).has_value(), other < index) << other;
        EXPECT_EQ(readFile(chosen[index].url), refusing);
    }
}

TEST_F(Tags, InAProfileFilesAreStrippedAndTheFirstFailureEndsTheRun)
{
    openProfile(library, {{1, {"A", "B", "C"}}});
    MusicTracks chosen = tracks(1);
    // Gives the first file an embedded picture, which the write has to move out of the file and
    // into the profile's covers.
    chosen[0].file = fileInfo(makeTaggedMP3(chosen[0].url, {}, coverImage()));
    removeItem(chosen[1].url);
    EXPECT_THROW(
        run(library.writeMetadata(
            {{chosen[0], {.title = "1"}}, {chosen[1], {.title = "2"}}, {chosen[2], {.title = "3"}}}, false)),
        Error);
    // The first write stays, the second fails on the removed file and the third is not tried, so C
    // keeps its title.
    EXPECT_THAT(titlesIn(root() / "01"), ElementsAre("1", "C"));
    EXPECT_FALSE(ID3Tag::readEmbeddedPicture(chosen[0].url));
    EXPECT_THAT(covered(), ElementsAre("1"));
}

TEST_F(Tags, InAProfileAnID3v24TagWithPlainFrameSizesKeepsEveryFrameOrStaysAsItIs)
{
    openProfile(library, {{1, {"A"}}});
    MusicTrack track = tracks(1).front();
    const PlainSizedTag tag = plainSizedTag();
    // ID3v2.4 stores frame sizes with seven bits per byte, but some tags hold plain numbers. The
    // bytes 00 00 01 00 mean 128 in the first reading and 256 in the second, so a wrong choice
    // cuts frames at the wrong place.
    track.file = fileInfo(makeFile(track.url, tag.file()));
    TrackMetadata metadata = ID3Tag::readMetadata(track.url);
    metadata.title = "Neu";
    run(library.writeTrackMetadata(metadata, track, true));

    EXPECT_EQ(ID3Tag::readMetadata(track.url), metadata);
    EXPECT_TRUE(readFile(track.url).contains(tag.comment));
    EXPECT_FALSE(ID3Tag::readEmbeddedPicture(track.url));
    ASSERT_TRUE(tracks(1).front().coverURL);
    const QImage cover = ID3Tag::readCoverImage(*tracks(1).front().coverURL);
    // Looks at the bottom row, which a picture cut short by a misread size would have lost.
    EXPECT_GT(cover.pixelColor(0, cover.height() - 1).blue(), 200);

    // A tag whose sizes cannot be settled is refused, and the file must keep its exact bytes.
    const QByteArray unclear = plainSizedTag(true).file();
    track = tracks(1).front();
    track.file = fileInfo(makeFile(track.url, unclear));
    EXPECT_EQ(failureOf(library.writeTrackMetadata({.title = "Neu"}, track, true)),
              "Der ID3-Tag der Audiodatei ist beschädigt.");
    EXPECT_EQ(readFile(track.url), unclear);
}

TEST_F(Tags, AnUndecodablePictureOutlastsScansAndTagWrites)
{
    openProfile(library, {{1, {"A"}}});
    // A profile normally takes pictures out of the files. These bytes are no image that could be
    // stored as a cover, so removing them would destroy the one copy.
    const Path file = makeTaggedMP3(root() / "01/002.mp3", {.title = "B"}, "no image");
    rescan(library);
    run(library.writeTrackField(tracks(1).at(1), &TrackMetadata::title, "Neu"));
    EXPECT_THAT(titlesOf(tracks(1)), ElementsAre("A", "Neu"));
    EXPECT_EQ(ID3Tag::readEmbeddedPicture(file).value().bytes, "no image");
}

} // namespace
} // namespace brumelo::test
