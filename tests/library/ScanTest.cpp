/*
 * Covers reading a card or profile into the lists of the model, from the choice of files to the
 * repair of what an interrupted operation left behind. A test lays out files, starts a scan by
 * openRoot or rescan, waits for it and compares the lists with the disk. The recovery tests build
 * working folders by hand, some with a journal of planned moves, and expect the scan to put their
 * tracks back before it lists anything. A WorkingItemClaim marks a working folder as still in use,
 * so the scan leaves that one alone. The leftoversRecovered signal carries the text shown to the
 * user.
 */
#include "library/scan/Scan.h"

#include "LibraryTest.h"
#include "library/files/FolderNames.h"
#include "library/files/MoveJournal.h"
#include "library/profiles/ProfileCatalog.h"
#include "platform/files/TemporaryItem.h"

#include <QSignalSpy>

namespace brumelo::test {
namespace {

using Scan = LibraryTest;

TEST_F(Scan, ListsOnlyWhatTheBoxPlays)
{
    const Path card = scratch("card");
    // Folders need two digits from 01 to 99, and their tracks three. "08" is a file where a folder
    // is expected, "07/002.mp3/x" turns a track name into a folder, and the line break after
    // "003.mp3" would slip through a pattern that lets its end match before a final newline.
    // System folders also take shorter numbers, but not the hidden "._9.mp3".
    for (const char *name : {"1/001.mp3", "001/001.mp3", "100/001.mp3", "00/001.mp3", "08", "07/010.MP3",
                             "07/001.mp3", "07/2.mp3", "07/abc.mp3", "07/002.mp3/x", "07/003.mp3\n",
                             "Advert/10.mp3", "Advert/9.MP3", "Advert/._9.mp3"})
        makeTaggedMP3(card / name, {.title = name});
    setFolderName("Lieder", 7, card);
    // An hour ahead of all other times here, so the folder's date can only come from this track.
    const auto newest = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    std::filesystem::last_write_time(card / "07/001.mp3", newest);
    library.openRoot(card);
    waitUntilIdle(library);

    ASSERT_EQ(library.folders().size(), 1u);
    EXPECT_THAT(titlesOf(tracks(7)), ElementsAre("07/001.mp3", "07/010.MP3"));
    EXPECT_EQ(library.folder(7)->customName, "Lieder");
    EXPECT_EQ(library.folder(7)->modifiedAt, toDateTime(fileInfo(card / "07/001.mp3")->modified));
    EXPECT_EQ(library.selectedFolder(), 7);
    library.showSystemFolder("advert");
    // Sorted by number: as text, "10" would come before "9".
    EXPECT_THAT(titlesOf(library.visibleTracks()), ElementsAre("Advert/9.MP3", "Advert/10.mp3"));
    // Only listed files count. The two tracks of folder 07 have titles of equal length and thus
    // equal sizes, so one of them is taken twice.
    EXPECT_EQ(library.librarySizeBytes(), 2 * (fileInfo(card / "07/001.mp3")->size)
                                              + fileInfo(card / "Advert/9.MP3")->size
                                              + fileInfo(card / "Advert/10.mp3")->size);
    EXPECT_EQ(library.scanProgress(), "Einlesen abgeschlossen");
}

TEST_F(Scan, ReportsTheFirstEvery25thAndTheLastTrack)
{
    QStringList texts;
    makeTracks(scratch("card/mp3"), {"A"});
    // Calls the reader without a model, so that each progress text is caught in its order.
    readSnapshot(makeFolders(scratch("card"), {{2, QStringList(60, "A")}}), {},
                 [&](const QString &text) { texts << text; });
    EXPECT_THAT(texts,
                ElementsAre("Ordner 02: Metadaten 1 von 60 Tracks", "Ordner 02: Metadaten 25 von 60 Tracks",
                            "Ordner 02: Metadaten 50 von 60 Tracks", "Ordner 02: Metadaten 60 von 60 Tracks",
                            "Systemordner mp3: 1 von 1 Track"));
}

TEST_F(Scan, SortsTheArchiveAndMovesPicturesIntoTheCatalog)
{
    openProfile(library);
    const Path archive = library.writableArchiveURL();
    // Collections sort by the name that is displayed: "02 — Zoo" goes under Z and "1 — Bären"
    // under B. "Kiste — Affe" has no leading number and stays whole, and the working folder is not
    // listed.
    for (const char *name : {"02 — Zoo", "Ameisen", "1 — Bären", "Kiste — Affe", ".brumelo-assign-1"})
        createDirectory(archive / name);
    const Path file = makeTaggedMP3(archive / "Lied.mp3", {.title = "Lied"}, coverImage());
    rescan(library);

    QStringList titles;
    for (const UnassignedMusicFolder &collection : library.unassignedFolders())
        titles << collection.displayName();
    EXPECT_THAT(titles, ElementsAre("Ameisen", "Bären", "Kiste — Affe", "Zoo"));
    EXPECT_THAT(covered(), ElementsAre("Lied"));
    EXPECT_FALSE(ID3Tag::readEmbeddedPicture(file));
    // The scan itself rewrote this file to take the picture out, so the model must know its state
    // after that. Otherwise it would take its own change for a foreign one.
    EXPECT_TRUE(library.isUnchanged(library.unassignedTracks().at(0)));
    EXPECT_EQ(library.librarySizeBytes(), fileInfo(file)->size);
}

TEST_F(Scan, MovesWholePicturesOutOfID3v24TagsWithPlainFrameSizes)
{
    openProfile(library);
    // ID3v2.4 stores frame sizes with seven bits per byte, but some writers use plain numbers.
    // From 128 on the two readings differ, and the wrong one would cut a picture short.
    const PlainSizedTag tag = plainSizedTag();
    const Path file = makeFile(root() / "01/001.mp3", tag.file());
    // A tag whose sizes cannot be told apart for certain. Its file must not be rewritten, as a
    // wrong guess would destroy frames.
    const QByteArray unclear = plainSizedTag(true).file();
    const Path unclearFile = makeFile(root() / "01/002.mp3", unclear);
    rescan(library);

    ASSERT_EQ(tracks(1).size(), 2u);
    const MusicTrack &track = tracks(1).at(0);
    EXPECT_EQ(std::pair(track.album, track.trackNumber), std::pair(QString("Album"), QString("3/12")));
    ASSERT_TRUE(track.coverURL);
    const QImage cover = ID3Tag::readCoverImage(*track.coverURL);
    EXPECT_EQ(cover.size(), QImage::fromData(tag.image).size());
    // Looks at the bottom row, which a picture that was cut short would be missing.
    EXPECT_GT(cover.pixelColor(0, cover.height() - 1).blue(), 200);
    // Just the picture has left the tag; the other frames and the audio are the same bytes as
    // before.
    EXPECT_EQ(readFile(file), PlainSizedTag::of(tag.comment + tag.album + tag.track) + silentAudio());
    EXPECT_EQ(readFile(unclearFile), unclear);
    EXPECT_FALSE(tracks(1).at(1).coverURL);
}

TEST_F(Scan, ATroubledArchiveIsReportedBesideTheFoldersButABrokenCatalogFails)
{
    const LibraryProfile profile = openProfile(library, {{1, {"Eins"}}});
    // A file in the place of the archive folder. The card contents can be read regardless, so only
    // the archive reports an error.
    makeFile(archiveURL(profile, {}));
    rescan(library);
    EXPECT_TRUE(library.unassignedStorageError());
    EXPECT_FALSE(library.scanError());

    setUnassignedStorageBaseURL(scratch("unplugged"));
    rescan(library);
    EXPECT_EQ(library.unassignedStorageError(), textOf(LibraryError::unassignedStorageUnavailable));
    EXPECT_FALSE(library.scanError());

    // Covers cannot be matched to tracks without the catalog, so this fails the scan as a whole
    // instead of showing the tracks without them.
    makeFile(LocalMetadataStore::catalogFileURL(catalogFolders(profile)), "{");
    rescan(library);
    EXPECT_THAT(library.scanError().value(), HasText("Coverkatalog"));
}

TEST_F(Scan, AFailureKeepsTheListsOnlyForTheSameRoot)
{
    const Path card = openCard(library, {{1, {"Eins"}}});
    // A file in the place of a system folder makes the scan fail. The old list stays on display,
    // but the size is withdrawn.
    removeItem(card / "mp3");
    makeFile(card / "mp3");
    rescan(library);
    EXPECT_TRUE(library.scanError());
    EXPECT_FALSE(library.librarySizeBytes());
    EXPECT_EQ(library.folders().size(), 1u);

    // Another root: the folders of the former one would be wrong here, so the failure leaves the
    // list empty.
    library.openRoot(scratch("missing"));
    waitUntilIdle(library);
    EXPECT_TRUE(library.scanError());
    EXPECT_THAT(library.folders(), IsEmpty());
}

TEST_F(Scan, OnlyTheLatestPublishes)
{
    library.openRoot(makeFolders(scratch("first"), {{1, {"Eins"}}}));
    library.openRoot(makeFolders(scratch("second"), {{2, {"Zwei"}}}));
    // Attached after both calls, so it counts only what the scans publish. The first scan's result
    // must be dropped, which leaves one signal.
    const QSignalSpy published(&library, &LibraryModel::contentsChanged);
    await(library.scanFinished());
    EXPECT_THAT(titlesOf(library.visibleTracks()), ElementsAre("Zwei"));
    // Gives a late result of the first scan time to arrive before the signals are counted.
    waitUntilIdle(library);
    EXPECT_EQ(published.size(), 1);
}

TEST_F(Scan, KeepsWhatIsShownWhileItExists)
{
    openProfile(library, {{3, {"Drei"}}, {5, {"Fünf"}}});
    library.showFolder(5);
    library.setSelectedTrackIDs(idsOf(library, {"Fünf"}));
    rescan(library);
    EXPECT_EQ(library.selectedFolder(), 5);
    EXPECT_EQ(library.selectedTrackIDs().size(), 1u);

    // With the shown folder gone, the first remaining one takes its place, and the selection of
    // its tracks is dropped.
    removeItem(root() / "05");
    rescan(library);
    EXPECT_EQ(library.selectedFolder(), 3);
    EXPECT_THAT(library.selectedTrackIDs(), IsEmpty());

    // A collection that does not exist falls back to the archive itself, not to a numbered folder.
    library.showArchive(root() / "gone");
    rescan(library);
    EXPECT_TRUE(library.isShowingUnassigned());
    EXPECT_FALSE(library.selectedFolder() || library.selectedUnassignedFolderID());

    library.showSystemFolder("mp3");
    rescan(library);
    // A system folder has no number, and the rescan must not replace it by folder 3.
    EXPECT_FALSE(library.selectedFolder());
}

TEST_F(Scan, VolumesFollowMountsAndTheirFreeSpaceFollowsAScan)
{
    const Path card = openCard(library);
    ASSERT_EQ(library.mountedVolumes().size(), 1u);
    EXPECT_TRUE(library.isRemovableCardOpen());

    // The new capacity is not announced by any mount, so it shows only after the rescan.
    volumes().setCapacity(VolumeCapacity{100, 40});
    rescan(library);
    EXPECT_EQ(library.mountedVolumes()[0].availableCapacity, 40);

    volumes().unmount(card);
    waitUntilIdle(library);
    EXPECT_FALSE(library.isRemovableCardOpen());
}

TEST_F(Scan, ACardSwappedForAnotherAtItsPlaceIsClosed)
{
    const Path card = openCard(library, {{1, {"Eins"}}});
    // Unmounted, changed and mounted under another volume ID, all at the same path. The path alone
    // would look unchanged, so the volume has to decide whether this is still the open card.
    volumes().unmount(card);
    removeItem(card / "01");
    makeFolders(card, {{2, {"Zwei"}}});
    volumes().mountCard("BRUMELO", "0000-0002");
    waitUntilIdle(library);
    EXPECT_FALSE(library.rootURL());
    EXPECT_THAT(library.folders(), IsEmpty());

    // Opening the new card by choice is a different matter and works as usual.
    library.openRoot(card);
    waitUntilIdle(library);
    EXPECT_THAT(titlesOf(library.visibleTracks()), ElementsAre("Zwei"));
}

TEST_F(Scan, BringsBackWhatACrashLeftInWorkingFolders)
{
    openProfile(library, {{1, {}}, {2, {}}});
    const Path archive = library.writableArchiveURL();
    const auto working = [](const Path &folder, const QString &prefix, const QString &suffix = {}) {
        return folder / QString(".brumelo-" + prefix + "-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6" + suffix);
    };
    // With a gap at 001, where a reorder had taken the first track.
    for (int number = 1; number <= 253; ++number)
        makeFile(root() / "01" / trackFileName(number), "track " + QByteArray::number(number));
    const Path renumbering = working(root() / "01", "renumber");
    for (const char *name : {"001.mp3", "002.mp3", "003.mp3", "004.mp3"})
        makeFile(renumbering / name, QByteArray("staged ") + name);
    // Unfinished writes, in contrast to the finished tracks beside them. They are removed and not
    // counted as recovered.
    makeFile(working(renumbering, "import", ".partial"), "cut short");
    makeFile(working(root() / "01", "write", ".tmp"), "unfinished");
    makeFile(working(archive, "assign") / "001.mp3", "assigned");
    // Holds only a copy, whose original is still in its collection, so it is removed as well.
    makeFile(working(root(), "restore") / "001.mp3", "copy of a collection");
    const Path running = working(root() / "02", "import");
    makeFile(running / "001.mp3", "still converting");
    // Marks the import as running. Without the claim the scan would take its track for a leftover.
    const WorkingItemClaim claim(running);
    QSignalSpy reported(&library, &LibraryModel::leftoversRecovered);

    rescan(library);

    // The 253 tracks close up to 001 to 253, which leaves two of the 255 places. The first two
    // staged tracks take 254 and 255, and the other two go to a new collection in the archive.
    EXPECT_EQ(listTrackFiles(root() / "01").size(), 255u);
    EXPECT_EQ(readFile(root() / "01/001.mp3"), "track 1");
    EXPECT_EQ(readFile(root() / "01/254.mp3"), "staged 001.mp3");
    EXPECT_EQ(readFile(root() / "01/255.mp3"), "staged 002.mp3");
    const Path overflow = archive / "01 — Ordner 01";
    EXPECT_EQ(readFile(overflow / "003.mp3"), "staged 003.mp3");
    EXPECT_EQ(readFile(overflow / "004.mp3"), "staged 004.mp3");
    EXPECT_EQ(readFile(archive / "001.mp3"), "assigned");
    EXPECT_EQ(tracks(1).size(), 255u);
    EXPECT_EQ(library.unassignedTracks().size(), 1u);
    EXPECT_EQ(treeOf(root() / "01").filter(".brumelo-"), QStringList());
    EXPECT_EQ(treeOf(archive).filter(".brumelo-"), QStringList());
    EXPECT_THAT(treeOf(root()).filter(".brumelo-restore-"), IsEmpty());
    EXPECT_TRUE(itemExists(running / "001.mp3"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0).at(0).toString(),
              "5 Tracks aus einem unterbrochenen Vorgang zurückgeholt: 2 nach „Ordner 01“, 2 nach „01 — "
              "Ordner 01“, 1 ins Archiv.");

    // Nothing is left to recover, so there must be no second message.
    rescan(library);
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(Scan, FollowsNoJournalEntryThatNamesAPlaceTheScanDoesNotShow)
{
    openProfile(library, {{1, {"Eins"}}});
    const Path staging = root() / "01/.brumelo-renumber-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    // In turn: a way out through "..", two hidden folders, a name that is no track number, a
    // folder too deep and a hidden archive file. A track moved to one of these would vanish from
    // the lists.
    for (const char *place :
         {"contents/../../001.mp3", "contents/01/.versteckt/001.mp3", "contents/.01/001.mp3",
          "contents/01/abc.mp3", "contents/01/sub/001.mp3", "archive/.versteckt.mp3"}) {
        SCOPED_TRACE(place);
        // Clears away the track recovered in the round before, so that 002 is free again each
        // time.
        removeQuietly(root() / "01/002.mp3");
        makeFile(staging / "001.mp3", "staged");
        makeFile(staging / "journal-targets.json",
                 QByteArray(R"({"direct":false,"tracks":[{"from":"contents/01/001.mp3","to":")") + place
                     + R"("}],"version":1})");
        QSignalSpy reported(&library, &LibraryModel::leftoversRecovered);

        rescan(library);

        // It comes back as a track without a journal does.
        EXPECT_EQ(readFile(root() / "01/002.mp3"), "staged");
        // Searches from the parent folder, which covers a step out of the contents as well.
        EXPECT_THAT(treeOf(root().parent_path()).filter("versteckt"), IsEmpty());
        EXPECT_THAT(treeOf(root() / "01").filter(".brumelo-"), IsEmpty());
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported.at(0).at(0).toString(),
                  "1 Track aus einem unterbrochenen Vorgang nach „Ordner 01“ zurückgeholt.");
    }
}

/// The moves that reverse a folder, and its staging folder with their journal written, as a reorder
/// leaves them before its first move.
std::pair<RecordMoves, Path> journaledReversal(const Path &folder, const Path &root,
                                               const ProfileCatalog &catalog)
{
    Paths order = listTrackFiles(folder);
    std::ranges::reverse(order);
    RecordMoves moves;
    // The number of moves so far is the index of the next target. With A, B and C in place, C goes
    // to 001, B to 002 and A to 003.
    for (const Path &track : order)
        moves.push_back({track, folder / trackFileName(moves.size())});
    const Path staging = workingPath(folder, ".brumelo-renumber-");
    createDirectory(staging);
    // The journal needs the staging folder to exist, and has to be complete before the first track
    // moves, or a cut in between would leave tracks whose places nobody knows.
    writeMoveJournal(staging, journalPlaces(catalog, root), moves, catalog);
    return {moves, staging};
}

TEST_F(Scan, BringsBackOnlyWholeTracksOfStagingFoldersThatAPowerCutEmptied)
{
    openProfile(library, {{1, {"A", "B", "C", "D"}}, {2, {"E", "F"}}});
    const ProfileCatalog catalog(*library.activeProfile());
    const auto reversal = [&](const Path &folder) { return journaledReversal(folder, root(), catalog); };
    const Path folder = root() / "01";
    // Planned are D to 001, C to 002, B to 003 and A to 004, so staging holds D, C and B under the
    // names 001 to 003 after the loop below.
    const auto [moves, staging] = reversal(folder);
    const QByteArray c = readFile(folder / "003.mp3");
    const auto modifiedOfC = std::filesystem::last_write_time(folder / "003.mp3");
    // Cut after three of them reached staging; fsck.fat emptied D there, left C short, but also kept C's
    // former entry, and B stayed whole. A had not moved yet.
    for (std::size_t index = 0; index < 3; ++index)
        moveItem(moves[index].from, staging / trackFileName(index));
    std::filesystem::resize_file(staging / "001.mp3", 0);
    std::filesystem::resize_file(staging / "002.mp3", c.size() / 2);
    makeFile(folder / "003.mp3", c);
    // Puts back the old time too, so that the entry looks just as it did before the move.
    std::filesystem::last_write_time(folder / "003.mp3", modifiedOfC);
    // And one without a journal.
    makeFile(workingPath(folder, ".brumelo-import-") / "001.mp3", "");
    // Cut as F took its new name: the name holds nothing, F is still whole in staging.
    const auto [secondMoves, secondStaging] = reversal(root() / "02");
    for (std::size_t index = 0; index < 2; ++index)
        moveItem(secondMoves[index].from, secondStaging / trackFileName(index));
    // Brings the staging folder to the state in which its tracks are on their way to the new
    // names. From here on the reorder is carried through, while the first folder goes back to its
    // old order.
    moveItem(towardTargets(secondStaging).from, towardTargets(secondStaging).to);
    makeFile(root() / "02/001.mp3", "");
    QSignalSpy reported(&library, &LibraryModel::leftoversRecovered);

    rescan(library);

    // B returns to 002, A never left and C is taken from its whole former entry, so its short copy
    // is dropped. The emptied D keeps its place as 004 with a mark, and the empty import becomes
    // the marked 001. That makes one track recovered here and two damaged.
    EXPECT_THAT(titlesOf(tracks(1)), ElementsAre("A", "B", "C"));
    EXPECT_EQ(readFile(folder / "003.mp3"), c);
    EXPECT_THAT(treeOf(folder),
                ElementsAre("001 (beschädigt).mp3", "001.mp3", "002.mp3", "003.mp3", "004 (beschädigt).mp3"));
    EXPECT_EQ(std::filesystem::file_size(folder / "004 (beschädigt).mp3"), 0u);
    // F replaces the empty file at 001 and E follows at 002, as the reorder had planned.
    EXPECT_THAT(titlesOf(tracks(2)), ElementsAre("F", "E"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(
        reported.at(0).at(0).toString(),
        "3 Tracks aus einem unterbrochenen Vorgang zurückgeholt: 1 nach „Ordner 01“, 2 nach „Ordner 02“. 2 "
        "beschädigte Tracks liegen mit „(beschädigt)“ im Namen in „Ordner 01“.");
}

TEST_F(Scan, KeepsTheOrderOfACardThatAReorderLeftHalfWay)
{
    const Path card = openCard(library, {{1, {"A", "B", "C"}}});
    const Path folder = card / "01";
    // A card has no profile, so the catalog is empty and the journal serves for the places alone.
    const auto [moves, staging] = journaledReversal(folder, card, ProfileCatalog());
    // C and B had gone into staging when the card was pulled.
    for (std::size_t index = 0; index < 2; ++index)
        moveItem(moves[index].from, staging / trackFileName(index));

    rescan(library);

    // A still holds 001, and the journal sends B and C back to 002 and 003. Without it they would
    // be appended in staging order, as A, C, B.
    EXPECT_THAT(titlesOf(tracks(1)), ElementsAre("A", "B", "C"));
    EXPECT_THAT(treeOf(folder).filter(".brumelo-"), IsEmpty());
}

TEST_F(Scan, GivesAJournalsRecordToNoOtherTrackThatHoldsItsPlace)
{
    openProfile(library, {{1, {"A", "B"}}});
    giveCover("A");
    const Path folder = root() / "01";
    const Path staging = workingPath(folder, ".brumelo-renumber-");
    createDirectory(staging);
    const ProfileCatalog catalog(*library.activeProfile());
    // Plans to move A to 002, where B still lies. Neither B there nor a newcomer at 001 may
    // inherit the cover that belongs to A.
    writeMoveJournal(staging, *catalog.folders(), {{folder / "001.mp3", folder / "002.mp3"}}, catalog);
    moveItem(folder / "001.mp3", staging / "001.mp3");
    // The track's place was taken while it waited, by a track with a cover of its own.
    makeTaggedMP3(folder / "001.mp3", {.title = "C"});
    std::optional<Path> coverOfC;
    {
        // Keeps the scan away from the staging folder, so that C is listed and gets its cover
        // while A still waits. The claim ends with this block, and the next rescan brings A back.
        const WorkingItemClaim claim(staging);
        rescan(library);
        giveCover("C", Qt::blue);
        coverOfC = std::ranges::find(tracks(1), "C", &MusicTrack::title)->coverURL;
    }

    rescan(library);

    std::map<QString, std::optional<Path>> covers;
    for (const MusicTrack &track : tracks(1))
        covers[track.title] = track.coverURL;
    ASSERT_EQ(covers.size(), 3u);
    EXPECT_TRUE(covers.at("A"));
    // A missing cover for C would also pass this comparison, so A's own cover is checked
    // separately above.
    EXPECT_NE(covers.at("A"), coverOfC);
    EXPECT_EQ(covers.at("C"), coverOfC);
    EXPECT_EQ(covers.at("B"), std::nullopt);
    EXPECT_THAT(treeOf(folder).filter(".brumelo-"), IsEmpty());
}

TEST_F(Scan, OnACardWithoutArchiveWhatFindsNoRoomGoesToAFreeFolder)
{
    const Path card = makeCard({{1, {}}});
    // Fills the folder to its limit of 255 tracks, from 001 to 255, so the imported track finds no
    // place in it.
    for (int number = 1; number <= 255; ++number)
        makeFile(card / "01" / trackFileName(number - 1), "track " + QByteArray::number(number));
    makeFile(card / "01/.brumelo-import-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6/001.mp3", "imported");
    QSignalSpy reported(&library, &LibraryModel::leftoversRecovered);
    // The opening scan already does the recovery, so the spy has to be attached before it.
    library.openRoot(card);
    waitUntilIdle(library);

    // Without a profile there is no archive to take the overflow, so the next free folder is
    // created for it.
    EXPECT_EQ(readFile(card / "02/001.mp3"), "imported");
    EXPECT_EQ(tracks(2).size(), 1u);
    EXPECT_EQ(reported.at(0).at(0).toString(),
              "1 Track aus einem unterbrochenen Vorgang nach „Ordner 02“ zurückgeholt.");
}

} // namespace
} // namespace brumelo::test
