/*
 * Plants MP3s or a saved catalog in scratch folders, runs the LocalMetadataStore calls on them and
 * compares what lies on disk afterwards: the bytes of the tracks, the cover files and the records.
 * The rule behind many of the checks is an order of work: a cover has to be stored before its
 * picture leaves the track, and a failure must leave the track's bytes as they were. The fixture
 * keeps nothing in memory, so a second call sees just what the first one left on disk.
 */
#include "audiofiles/ID3Tag.h"
#include "audiofiles/LocalMetadataCatalog.h"
#include "base/Sha256.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

using namespace LocalMetadataStore;
using namespace Qt::StringLiterals;

struct Catalog : testing::Test
{
    CatalogFolders profile() const { return {scratch("Card Contents"), scratch("Archiv")}; }
    // The subfolder is part of the record's key: 001.mp3 is recorded as contents/05/001.mp3.
    Path track(const char *name) const { return profile().contents / "05" / name; }

    // Sets the path alone and leaves the other fields at their defaults; a test that needs
    // mayHavePicture to be false calls reconcileTracks itself.
    std::vector<CatalogTrack> reconcile(const Paths &urls) const
    {
        std::vector<CatalogTrack> tracks;
        for (const Path &url : urls)
            tracks.push_back({.url = url});
        return reconcileTracks(tracks, profile());
    }

    // Reads the catalog back from disk. A record without a cover hash shows as its key and a bare
    // equals sign.
    QStringList records() const
    {
        QStringList lines;
        const LocalMetadataCatalog catalog = loadCatalog(profile());
        for (const auto &[key, record] : catalog.tracks.asKeyValueRange())
            lines << key + '=' + record.coverHash.value_or("");
        return lines;
    }
};

TEST_F(Catalog, MovesPicturesIntoOneSmallCoverAndStripsTheFiles)
{
    const QByteArray picture = coverImage(Qt::red, {2400, 1200}, "PNG");
    // The third folder lies outside the profile although its name begins with that of the contents
    // folder, so comparing paths as plain text prefixes would take it in by mistake.
    const Paths files = {makeTaggedMP3(track("001.mp3"), {.title = "T"}, picture),
                         makeTaggedMP3(profile().archive / "Lied.mp3", {}, picture),
                         makeTaggedMP3(scratch("Card Contents 2/001.mp3"), {}, picture)};

    const auto tracks = reconcile(files);

    const Path cover = tracks[0].coverURL.value();
    // The cover is named after the hash of its own stored bytes, not of the embedded PNG: it has
    // been scaled from 2400 x 1200 to 1200 x 600 by then. Two tracks with the same picture share
    // it.
    const QString hash = Sha256::of(readFile(cover)).toHex();
    EXPECT_EQ(treeOf(scratch("Brumelo Manager Metadata")),
              (QStringList{"Covers/", "Covers/" + hash + ".jpg", "tracks.json"}));
    EXPECT_EQ(records(), (QStringList{"archive/Lied.mp3=" + hash, "contents/05/001.mp3=" + hash}));
    EXPECT_EQ(ID3Tag::readCoverImage(cover).size(), QSize(1200, 600));
    EXPECT_EQ(readFile(files[0]), taggedMP3({.title = "T"}));
    EXPECT_EQ(tracks[2].coverURL, std::nullopt);
    EXPECT_EQ(readFile(files[2]), taggedMP3({}, picture));
    // The files hold no picture any more, so this cover can come from the record alone.
    EXPECT_EQ(reconcile(files)[1].coverURL, cover);
}

TEST_F(Catalog, SettlesMoreTracksThanFitIntoOneBatch)
{
    const QByteArray original = taggedMP3({}, coverImage());
    Paths files;
    for (int number = 0; number < 260; ++number)
        files.push_back(makeFile(profile().archive / (std::to_string(number) + ".mp3"), original));

    EXPECT_TRUE(reconcile(files).back().coverURL);
    EXPECT_EQ(records().size(), 260);
    for (const Path &file : files)
        ASSERT_EQ(readFile(file), taggedMP3({})) << file;
}

TEST_F(Catalog, WritesNothingWhenThereIsNothingToKeep)
{
    // None of these calls has anything to record: a track without a picture, a move of a path
    // without a record, and a path outside both folders. Not even the catalog folder may appear.
    reconcile({makeTaggedMP3(track("001.mp3"))});
    moveRecords({{track("001.mp3"), track("002.mp3")}}, profile());
    removeRecords({scratch("outside.mp3")}, profile());
    EXPECT_FALSE(itemExists(catalogFolderURL(profile())));
}

TEST_F(Catalog, AChosenCoverWinsOverAnEmbeddedOne)
{
    const Path file = makeTaggedMP3(track("001.mp3"), {}, coverImage(Qt::red));
    setCover(coverImage(Qt::blue), {file}, profile());
    EXPECT_EQ(readFile(file), taggedMP3({}));

    // A picture that turns up again is stripped, but must not replace the cover in the record.
    makeTaggedMP3(file, {}, coverImage(Qt::red));
    // A threshold instead of an exact colour, since JPEG is lossy; the red picture would give a
    // value near 0.
    EXPECT_GT(ID3Tag::readCoverImage(reconcile({file})[0].coverURL.value()).pixelColor(0, 0).blue(), 200);
    EXPECT_EQ(readFile(file), taggedMP3({}));
}

TEST_F(Catalog, WritesHeldTagsIntoTheFileOnce)
{
    const Path file = makeTaggedMP3(track("001.mp3"), {.title = "alt"});
    const TrackMetadata held{.title = "neu"};
    saveCatalog({2, {{"contents/05/001.mp3", {.metadata = held}}}}, profile());

    // The track must not be skipped for having no picture, because its record holds tags to write.
    EXPECT_EQ(reconcileTracks({{.url = file, .mayHavePicture = false}}, profile())[0].metadata, held);
    EXPECT_EQ(ID3Tag::readMetadata(file), held);
    EXPECT_EQ(loadCatalog(profile()).version, 2);
    // Tags that stayed in the record would be written again by the next run, over any later edit
    // of the file.
    EXPECT_FALSE(readFile(catalogFileURL(profile())).contains("metadata"));
}

TEST_F(Catalog, NoFileLosesItsPictureWithoutARecord)
{
    const QByteArray original = taggedMP3({}, coverImage());
    const Path file = makeFile(track("001.mp3"), original);
    // A plain file where the cover folder has to be makes storing the cover fail.
    makeFile(catalogFolderURL(profile()) / "Covers");

    EXPECT_THROW(reconcile({file}), FileError);
    EXPECT_EQ(readFile(file), original);
}

TEST_F(Catalog, AnOddPictureStaysInItsFileAndTheRunGoesOn)
{
    const QByteArray undecodable = taggedMP3({}, "no image");
    // The header flag 0x40 marks an ID3v2.2 tag as compressed. The track still gets a record, but
    // its bytes stay as they are.
    const QByteArray compressed =
        id3Tag(id3Frame("PIC", "\0PNG\3\0"_ba + coverImage(Qt::red, {8, 8}, "PNG"), 2), 2, 0x40)
        + silentAudio();
    const Paths files = {makeFile(track("001.mp3"), undecodable), makeFile(track("002.mp3"), compressed),
                         makeTaggedMP3(track("003.mp3"), {}, coverImage())};

    EXPECT_EQ(reconcile(files)[0].coverURL, std::nullopt);
    EXPECT_THAT(records(), testing::ElementsAre(HasText("002.mp3="), HasText("003.mp3=")));
    EXPECT_EQ(readFile(files[0]), undecodable);
    EXPECT_EQ(readFile(files[1]), compressed);
    EXPECT_EQ(readFile(files[2]), taggedMP3({}));
}

TEST_F(Catalog, ADamagedCatalogStopsEverythingAndIsKept)
{
    const Path file = makeTaggedMP3(track("001.mp3"), {}, coverImage());
    for (const QByteArray json :
         {"{", R"({"tracks":{}})", R"({"version":1,"tracks":{"a":{"metadata":{"title":""}}}})"}) {
        makeFile(catalogFileURL(profile()), json);
        EXPECT_THAT(errorOf([&] { reconcile({file}); }), HasText("Coverkatalog ist beschädigt"));
        EXPECT_THROW(setCover(coverImage(), {file}, profile()), LocalMetadataStoreError);
        EXPECT_THROW(removeRecords({file}, profile()), LocalMetadataStoreError);
        // Saving a new catalog over the damaged one would lose whatever records it still holds.
        EXPECT_EQ(readFile(catalogFileURL(profile())), json);
        EXPECT_TRUE(ID3Tag::readEmbeddedPicture(file));
    }
}

TEST_F(Catalog, RecordsFollowTheirTracks)
{
    saveCatalog({1,
                 {{"contents/05/1", {.coverHash = "a"}},
                  {"contents/05/2", {.coverHash = "b"}},
                  {"archive/x", {.coverHash = "c"}}}},
                profile());

    // A swap: moving one record after the other would overwrite b with a before b had been moved.
    moveRecords({{track("1"), track("2")}, {track("2"), track("1")}}, profile());
    EXPECT_EQ(records(), (QStringList{"archive/x=c", "contents/05/1=b", "contents/05/2=a"}));

    // The first phase takes b from track 1 to track 3, and only then does c reach track 1. In the
    // other order c would end up in both and b would be lost. The archive's record stays beside
    // the new one.
    moveRecordsInTwoPhases({{track("1"), track("3")}}, {{profile().archive / "x", track("1")}}, profile());
    removeRecords({track("2")}, profile());
    EXPECT_EQ(records(), (QStringList{"archive/x=c", "contents/05/1=c", "contents/05/3=b"}));
}

} // namespace
} // namespace brumelo::test
