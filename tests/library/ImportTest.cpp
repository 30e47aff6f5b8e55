/*
 * Imports audio files into a folder of the card or into the archive, then compares titles, names
 * and bytes with the sources. Sources are made in a scratch folder; MP3s are copied as they are
 * and other formats converted. The later tests break the import with a missing tool, a size limit
 * or a failing file system, and check what stays, what is listed and which file the error names.
 * Each destination has its own rules for names and for what survives a failure, so several tests
 * run through both.
 */
#include "LibraryTest.h"
#include "audiofiles/MediaTool.h"
#include "platform/host/Locations.h"

#include <linux/magic.h>

namespace brumelo::test {
namespace {

class Import : public LibraryTest
{
protected:
    static constexpr LibraryImportDestination firstFolder{1};
    // A destination without a folder number is the archive.
    static constexpr LibraryImportDestination archive{};

    // The suffix is in capitals so that tests can tell the chosen name, which errors quote, from
    // the lower-case name the library gives.
    static Path mp3(const QString &title, const QByteArray &cover = {})
    {
        return makeTaggedMP3(scratch("in") / (title + ".MP3"), {.title = title}, cover);
    }

    // The title is the whole file name, so a title read after the import shows that the tag
    // survived conversion and which source it came from.
    static Path tone(const char *name)
    {
        return makeTone(scratch("in") / name, {.options = {"-metadata", "title=" + QString(name)}});
    }
};

TEST_F(Import, ConvertsWithTagsAndAppendsInOrderAfterClosingGaps)
{
    openCard(library, {{1, {"Eins", "Zwei"}}});
    // Leaves 001 and 005. The import closes the gap by making 005 into 002, yet the same file is
    // also its last source, so it must still be found and arrive a second time as 007.
    moveItem(root() / "01/002.mp3", root() / "01/005.mp3");
    const Path plain = mp3("Lied");
    run(library.importFiles({tone("a.FLAC"), plain, tone("b.ogg"), tone("c.opus"), root() / "01/005.mp3"},
                            firstFolder));

    EXPECT_THAT(titlesOf(tracks(1)),
                ElementsAre("Eins", "Zwei", "a.FLAC", "Lied", "b.ogg", "c.opus", "Zwei"));
    EXPECT_EQ(treeOf(root() / "01").size(), 7);
    // After Eins, Zwei and a.FLAC, Lied is number 4. An MP3 must arrive byte for byte, not encoded
    // again.
    EXPECT_EQ(readFile(root() / "01/004.mp3"), readFile(plain));
    // Number 6 is c.opus. Opus decodes at 48 kHz, so this rate shows that the audio was resampled.
    EXPECT_THAT(describeAudio(root() / "01/006.mp3"), HasText("44100 Hz, stereo"));
    EXPECT_THAT(treeOf(temporaryFolder()), IsEmpty());
}

TEST_F(Import, IntoTheArchiveKeepsNamesAndMakesThemUnique)
{
    openProfile(library);
    run(library.importFiles({tone("Song.wav"), mp3("song"), mp3("...und Schluss")}, archive));
    // Names that differ only in case count as the same, so the second gets a number. A leading dot
    // would hide the file, hence the underscore.
    EXPECT_THAT(treeOf(library.writableArchiveURL()),
                testing::UnorderedElementsAre("Song.mp3", "song (2).mp3", "_...und Schluss.mp3"));
    EXPECT_EQ(library.unassignedTracks().size(), 3u);
}

TEST_F(Import, ARefusedSourceAddsNothing)
{
    openCard(library, {{1, {}}});
    const Path good = tone("a.wav");
    EXPECT_EQ(failureOf(library.importFiles({good}, LibraryImportDestination::folder(2))),
              textOf(LibraryError::noFolder));
    // Only a card is open here, without a profile, so there is no archive to import into.
    EXPECT_EQ(failureOf(library.importFiles({good}, archive)), textOf(LibraryError::noFolder));
    EXPECT_EQ(failureOf(library.importFiles({good, makeFile(scratch("clip.MP4"))}, firstFolder)),
              "Das Format .MP4 wird nicht unterstützt.");
    // The first bad source decides the error: the empty FLAC fails before the unsupported clip.MP4
    // is reported.
    EXPECT_THROW(
        run(library.importFiles({good, makeFile(scratch("bad.flac")), scratch("clip.MP4")}, firstFolder)),
        MediaToolError);

    // A converter that reports success but writes no file still counts as a failed conversion.
    scriptTool("ffmpeg", "exit 0");
    EXPECT_EQ(failureOf(library.importFiles({good}, firstFolder)),
              AudioImportError(AudioImportError::conversionFailed).message());
    removeItem(resourcesFolder() / "ffmpeg");
    EXPECT_EQ(failureOf(library.importFiles({good}, firstFolder)),
              AudioImportError(AudioImportError::converterMissing).message());

    EXPECT_THAT(treeOf(root() / "01"), IsEmpty());
    EXPECT_THAT(treeOf(temporaryFolder()), IsEmpty());
}

TEST_F(Import, AFullDriveNamesTheChosenFileAndWhatArrivedIsListed)
{
    openProfile(library, {{1, {"Alt"}}});
    // Repeating the audio 40 times takes this file over the limit below, while Klein stays under
    // it.
    const Path big =
        makeFile(scratch("in/Groß.mp3"), taggedMP3({.title = "Groß"}, {}, silentAudio().repeated(40)));
    for (const auto destination : {firstFolder, archive}) {
        library.setShowingUnassigned(destination == archive);
        const FileSizeLimit full(100'000);
        EXPECT_EQ(failureOf(library.importFiles({mp3("Klein"), big}, destination)),
                  "„Groß.mp3“ konnte nicht gesichert werden. Die Datei ist zu groß für dieses Laufwerk.");
    }
    // The folder gets nothing, since the failure comes before any track is put in place. The
    // archive keeps Klein, which arrived first, and the library lists it without a rescan.
    EXPECT_THAT(titlesOf(tracks(1)), ElementsAre("Alt"));
    EXPECT_THAT(titlesOf(library.unassignedTracks()), ElementsAre("Klein"));
    EXPECT_THAT(treeOf(root() / "01"), ElementsAre("001.mp3"));
}

TEST_F(Import, AFailureNamesTheChosenFileAndNoWorkingName)
{
    openCard(library, {{1, {"Eins"}}});
    const FailingFileSystem failing(
        [](const Path &path) { return fileName(path).startsWith(".brumelo-import-") ? EACCES : 0; });
    EXPECT_THAT(failureOf(library.importFiles({mp3("Lied")}, firstFolder)),
                HasText("„Lied.MP3“ konnte nicht angelegt werden."));
    EXPECT_THAT(titlesIn(root() / "01"), ElementsAre("Eins"));
}

TEST_F(Import, WhatAFailedImportPlacedIsFlushedBeforeTheError)
{
    openProfile(library, {{1, {"Alt"}}});
    const Paths sources{mp3("Eins"), mp3("Zwei"), mp3("Drei")};
    const Path folder = std::filesystem::weakly_canonical(root() / "01");
    const Path archiveFolder = std::filesystem::weakly_canonical(library.writableArchiveURL());
    // The second copy fails on its way into place, after the first has arrived.
    const std::pair<LibraryImportDestination, Path> destinations[] = {{firstFolder, folder},
                                                                      {archive, archiveFolder}};
    for (const auto &[destination, place] : destinations) {
        for (const unsigned long type : {MSDOS_SUPER_MAGIC, XFS_SUPER_MAGIC}) {
            SCOPED_TRACE(testing::Message() << (destination == archive ? "archive " : "folder ") << type);
            library.setShowingUnassigned(destination == archive);
            const ReportedFileSystem reported(type);
            int arrivals = 0;
            // A copy for the folder arrives when it leaves the working folder under its final
            // name; one for the archive is recognised by its .partial name. Only the second
            // arrival fails, so Eins is in place and Zwei is not.
            const FailingFileSystem failing([&, place](const Path &path) {
                const bool isPartial = fileName(path).endsWith(".partial");
                const bool isArrival =
                    place == folder
                        ? fileName(path.parent_path()).startsWith(".brumelo-import-") && !isPartial
                        : isPartial;
                return isArrival && ++arrivals == 2 ? EIO : 0;
            });
            EXPECT_NE(failureOf(library.importFiles(sources, destination)), "(no error)");
            EXPECT_TRUE(FailingFileSystem::isEntryFlushed(place));
        }
    }
    // The folder was the destination in two rounds, one for each file system type, and each left
    // its Eins.
    EXPECT_THAT(titlesIn(root() / "01"), ElementsAre("Alt", "Eins", "Eins"));
}

TEST_F(Import, AFolderTakes255Tracks)
{
    openCard(library, {{1, QStringList(253, "Alt")}});
    // 253 + 3 = 256 is one too many, and the whole import is refused rather than cut short. Two
    // more reach exactly 255. A source given several times counts each time.
    EXPECT_EQ(failureOf(library.importFiles(Paths(3, mp3("Neu")), firstFolder)),
              textOf(LibraryError::trackLimit));
    run(library.importFiles(Paths(2, mp3("Neu")), firstFolder));
    EXPECT_EQ(tracks(1).size(), 255u);
}

TEST_F(Import, ARecordLeftUnderTheNewNameDoesNotReplaceTheFilesPicture)
{
    openProfile(library, {{1, {}}});
    for (const auto destination : {firstFolder, archive}) {
        library.setShowingUnassigned(destination == archive);
        run(library.importFiles({mp3("Lied", coverImage(Qt::red))}, destination));
        const MusicTrack former = library.visibleTracks().at(0);
        // Removed without the library's knowledge, so the record of the red cover stays. The next
        // import takes the same name and must show its own blue picture instead.
        removeItem(former.url);
        run(library.importFiles({mp3("Lied", coverImage(Qt::blue))}, destination));
        EXPECT_NE(library.visibleTracks().at(0).coverURL.value(), former.coverURL.value());
    }
}

} // namespace
} // namespace brumelo::test
