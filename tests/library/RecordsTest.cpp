/*
 * Checks the rules for names and sizes without a LibraryModel: how records are displayed, how
 * folder names are stored on a card and how free names are found in the archive. The record tests
 * use plain values, while the name tests work on files in the scratch folder, where existing
 * entries decide the result.
 */
#include "LibraryTest.h"
#include "library/files/ArchiveNames.h"
#include "library/files/FolderNames.h"

namespace brumelo::test {
namespace {

TEST(Records, AFolderIsNamedByItsCustomNameItsFirstAlbumOrItsNumber)
{
    // The first track has no album, so the name comes from the second.
    MusicFolder folder{.number = 7, .tracks = MusicTracks(3)};
    EXPECT_EQ(folder.displayName(), "Ordner 07");
    folder.tracks[1].album = "Hits";
    folder.tracks[2].album = "Anderes";
    EXPECT_EQ(folder.displayName(), "Hits");
    // An empty custom name is still set, and so wins over the album and the number.
    folder.customName = "";
    EXPECT_EQ(folder.displayName(), "");
}

TEST(Records, ACollectionLosesOnlyALeadingFolderNumber)
{
    // A number counts only from 1 to 99 and only before a dash with spaces around it: "07 — A — B"
    // loses just "07 — ", while "100 — Musik" stays whole.
    const std::tuple<const char *, const char *, std::optional<int>> cases[] = {
        {"+5 — Lieder", "Lieder", 5},        {"07 — A — B", "A — B", 7},         {"07 — ", "", 7},
        {"00 — Lieder", "00 — Lieder", {}},  {"100 — Musik", "100 — Musik", {}}, {"5—Lieder", "5—Lieder", {}},
        {"Musik — Live", "Musik — Live", {}}};
    for (const auto &[name, title, number] : cases) {
        const UnassignedMusicFolder collection{.url = Path("/Archiv") / name};
        EXPECT_EQ(collection.displayName(), title);
        EXPECT_EQ(collection.formerNumber(), number) << name;
    }
}

TEST(Records, MegabytesAreDecimalAndNeverNegative)
{
    EXPECT_EQ(formatMegabytes(-5), "0,0");
    // 999,999 bytes are 0.999999 MB, which rounds up to 1.0.
    EXPECT_EQ(formatMegabytes(999'999), "1,0");
    EXPECT_EQ(formatMegabytes(1'234'500'000), "1.234,5");
}

TEST(FolderNames, AreWrittenInOneFormAndGoWithTheLastName)
{
    const Path file =
        makeFile(scratch("card") / folderNamesFileName, R"({"+12": "Lieder", "100": "X", "a": "Y"})");
    setFolderName("Hörspiele", 1, scratch("card"));
    // Rewriting turns "+12" into "12" and drops "100" and "a", which name no folder.
    EXPECT_EQ(readFile(file), "{\n  \"01\" : \"Hörspiele\",\n  \"12\" : \"Lieder\"\n}");

    setFolderName("", 1, scratch("card"));
    setFolderName(std::nullopt, 12, scratch("card"));
    EXPECT_FALSE(itemExists(file));

    // One value that is not a text makes the whole file unusable, including the good name for 01.
    makeFile(file, R"({"01": "A", "02": 5})");
    EXPECT_THAT(readFolderNames(scratch("card")), IsEmpty());
}

TEST(ArchiveNames, IgnoreCaseAndFitTheFileSystem)
{
    makeFile(scratch("archive/LIED.mp3"));
    ArchiveNames names(scratch("archive"));
    EXPECT_EQ(fileName(names.uniqueArchiveFileName("/x/Lied.flac")), "Lied (2).mp3");
    // "Lied (2).mp3" was only handed out and never created, so the names given are remembered
    // besides those on disk.
    EXPECT_EQ(fileName(names.uniqueArchiveFileName("/y/Lied.mp3")), "Lied (3).mp3");
    EXPECT_EQ(fileName(names.archiveCollectionURL({.number = 3, .customName = " Teil 1/2\n"})),
              "03 — Teil 1⁄2");
    EXPECT_EQ(fileName(names.archiveCollectionURL({.number = 3, .customName = " "})), "03 — Ordner");

    // 300 of these letters take 600 bytes in UTF-8, but a file name may have only 255. The second
    // name must differ from the first and still fit.
    const MusicFolder wordy{.number = 4, .customName = QString(300, u'ä')};
    EXPECT_NO_THROW(createDirectory(names.archiveCollectionURL(wordy)));
    EXPECT_NO_THROW(createDirectory(names.archiveCollectionURL(wordy)));
}

} // namespace
} // namespace brumelo::test
