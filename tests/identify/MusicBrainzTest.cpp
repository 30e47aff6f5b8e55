/*
 * Tests the MusicBrainz client, the sheet that maps files to album tracks, and the function that
 * suggests this mapping. The client tests look at what reached the server and when. The sheet
 * tests search, choose a release, adjust the suggested assignments and save, then compare the tags
 * on disk with the fixture's release.
 */
#include "IdentifyTest.h"
#include "identify/MusicBrainzTaggingView.h"
#include "identify/musicbrainz/ReleaseTags.h"

namespace brumelo::test {
namespace {

struct MusicBrainz : IdentifyTest
{
    const MusicBrainzService service{server.url()};

    QWidget *open()
    {
        return presented(new MusicBrainzTaggingView(app, rescanned(), onComplete, &window, service));
    }
};

TEST_F(MusicBrainz, RequestsAreEncodedAndSpaced)
{
    const auto start = std::chrono::steady_clock::now();
    auto search = service.searchReleases("A+B & C", R"(ü\")");
    // The tasks are awaited out of order, so the targets are compared without regard to order.
    auto everything = service.searchReleases("", "");
    EXPECT_THROW(await(service.fetchRelease("../x?y")), JsonError);
    EXPECT_EQ(await(std::move(search)).size(), 2U);
    await(std::move(everything));
    // These IDs are refused without a request; otherwise the list of targets would have more than
    // three entries.
    for (const char *id : {"", ".", ".."})
        EXPECT_EQ(errorOf([&] { await(service.fetchRelease(id)); }),
                  "Die MusicBrainz Release-ID ist ungültig.");

    QByteArrayList targets;
    for (const WebRequest &request : server.requests) {
        targets << request.target;
        EXPECT_EQ(request.headers.at("user-agent"), "BrumeloManager/1.0 (Linux music library manager)");
    }
    // In the quoted term the backslash and the quote each get a backslash before percent-encoding,
    // so the two characters become %5C%5C%5C%22. An empty search turns into "*".
    EXPECT_THAT(
        targets,
        testing::UnorderedElementsAre(
            "/ws/2/release?query=release:%22%C3%BC%5C%5C%5C%22%22%20AND%20artist:%22A%2BB%20%26%20C%22&limit=15&fmt=json",
            "/ws/2/release?query=*&limit=15&fmt=json",
            "/ws/2/release/..%2Fx%3Fy?inc=recordings+artist-credits+genres&fmt=json"));
    // Three requests have two gaps of 1100 ms.
    EXPECT_GE(server.requests.back().arrived - start, std::chrono::milliseconds(2200));
}

TEST(MusicBrainzService, ArrivalSpacingHoldsAlsoWhenTheFirstRequestWaitsForItsConnection)
{
    using namespace std::chrono_literals;
    const DistantServer distant({{"/ws/2/release", searchAnswer}, {"/ws/2/release/rel", releaseAnswer}},
                                300ms);
    const MusicBrainzService service{distant.url()};
    // Searches and release fetches must share one pacing, so both kinds are started before the
    // first is awaited.
    auto search = service.searchReleases("Ada", "Waldlieder");
    auto release = service.fetchRelease("rel");
    auto everything = service.searchReleases("", "");
    EXPECT_EQ(await(std::move(search)).size(), 2U);
    EXPECT_EQ(await(std::move(release)).title, "Waldlieder");
    await(std::move(everything));
    expectArrivalsApart(distant, 3, 1100ms);
}

TEST_F(MusicBrainz, TagsTheAssignedFilesFromTheChosenRelease)
{
    openProfile(library, {{1, {"", "Zwei", "Drei"}}});
    // The artist and album let the sheet search without a click on "Suchen". The AcoustID is there
    // to show that saving keeps a field the release does not supply.
    makeTaggedMP3(file(1), {.artist = "Ada", .album = "Wald", .acoustID = "bleibt"});
    QWidget *sheet = open();
    // This release is listed but not served, so the sheet must report the failure and still accept
    // another choice.
    click(sheet, "Waldlieder live");
    ASSERT_TRUE(waitForText(sheet, "Die Daten konnten nicht gelesen werden"));
    snapshot(sheet, "musicbrainz-results");
    click(sheet, "Waldlieder");
    ASSERT_TRUE(waitForText(sheet, "Ada & Bär — Waldlieder (1999) · 3 Albumtracks"));
    EXPECT_THAT(shownText(sheet), HasText("1.2 · Fuchsbau — Cleo"));

    pick(sheet->findChildren<QComboBox *>()[1], "Nicht schreiben");
    click(sheet, "Zuordnungen speichern");
    ASSERT_TRUE(waitForText(sheet, "Metadaten für 2 Dateien gespeichert."));
    snapshot(sheet, "musicbrainz-mapping");
    // Track 1 has no credit of its own and takes the album's, joined to "Ada & Bär".
    EXPECT_EQ(tags(1), (TrackMetadata{"Morgentau", "Ada & Bär", "Waldlieder", "Ada & Bär", "1", "1", "1999",
                                      "Kinder, Folk", "bleibt", "r1", "rel"}));
    EXPECT_EQ(tags(2), TrackMetadata{.title = "Zwei"});
    EXPECT_EQ(tags(3).discNumber, "2");

    // The assignments were made before the swap. File 1 is now the former file 2 and must not
    // receive "Morgentau", file 2 is still set to be skipped, and only file 3 is saved. The
    // partial success counts as a second completion.
    swapFirstTwoTracks();
    click(sheet, "Zuordnungen speichern");
    ASSERT_TRUE(waitForText(sheet, "Metadaten für 1 Datei gespeichert. Fehler bei: 001.mp3."));
    EXPECT_EQ(tags(1).title, "Zwei");
    EXPECT_EQ(completions, 2);
}

TEST_F(MusicBrainz, SaysWhenThereIsNothingToWriteOrFind)
{
    openCard(library, {{1, {"Eins"}}});
    QWidget *sheet = open();
    EXPECT_THAT(shownText(sheet), testing::Not(HasText("Suche in MusicBrainz…")));
    click(sheet, "Suchen");
    click(sheet, "Waldlieder");
    ASSERT_TRUE(waitForText(sheet, "Treffer prüfen"));
    pick(find<QComboBox>(sheet), "Nicht schreiben");
    click(sheet, "Zuordnungen speichern");
    EXPECT_THAT(shownText(sheet), HasText("Es ist keine Datei einem Albumtrack zugeordnet."));

    // This replaces the answer for the same path, so the second search comes back empty and the
    // earlier mapping has to disappear with its button.
    server.serve("/ws/2/release", {R"({"releases": []})"});
    click(sheet, "Suchen");
    ASSERT_TRUE(waitForText(sheet, "Keine Veröffentlichungen gefunden."));
    EXPECT_FALSE(findButton(sheet, "Zuordnungen speichern"));
    EXPECT_EQ(completions, 0);
}

TEST_F(MusicBrainz, AReleaseChosenEarlierDoesNotTakeThePlaceOfTheOneChosenLast)
{
    openCard(library, {{1, {"Eins"}}});
    // Held back until the later choice is on screen, so that it arrives as an outdated answer.
    server.serve("/ws/2/release/gone",
                 {.body = R"({"id": "gone", "title": "Waldlieder live", "media": []})", .isHeld = true});
    QWidget *sheet = open();
    click(sheet, "Suchen");
    ASSERT_TRUE(waitForText(sheet, "Waldlieder live"));
    click(sheet, "Waldlieder live");
    click(sheet, "Waldlieder");
    ASSERT_TRUE(waitForText(sheet, "Ada & Bär — Waldlieder (1999) · 3 Albumtracks"));

    // Another answer that leaves after the late one comes after it.
    server.releaseHeld();
    await(service.fetchRelease("rel"));
    settle();
    EXPECT_THAT(shownText(sheet), HasText("Ada & Bär — Waldlieder (1999) · 3 Albumtracks"));
    EXPECT_FALSE(shownText(sheet).contains("Waldlieder live"));
}

TEST(MappingSuggestion, FollowsTrackAndDiscNumberAndThenThePlace)
{
    const auto allTracks = MusicBrainzRelease::fromJson(Json::parse(releaseAnswer)).allTracks();
    // The last value is the index in allTracks, or -1 for no suggestion. A total such as "/12" is
    // ignored. Number 1 without a disc finds index 0, with disc 2 index 2. Number 3 does not exist
    // on disc 1, so it is taken as the third place overall, index 2. The file name counts only
    // when the number is empty: "A1" gives -1 even for 001.mp3.
    const std::tuple<const char *, const char *, const char *, int> cases[] = {
        {"x.mp3", "1/12", "2", 2}, {"x.mp3", "1", "2/2", 2},  {"x.mp3", "1", "", 0},
        {"002.mp3", "", "", 1},    {"x.mp3", "3", "1", 2},    {"x.mp3", "4", "", -1},
        {"x.mp3", "0", "", -1},    {"001.mp3", "A1", "", -1}, {"Intro.mp3", "", "", -1},
    };
    for (const auto &[name, number, disc, expected] : cases) {
        MusicTrack track;
        track.url = name;
        track.trackNumber = number;
        track.discNumber = disc;
        EXPECT_EQ(suggestMappings(track, allTracks), expected) << name << ' ' << number << ' ' << disc;
    }
}

} // namespace
} // namespace brumelo::test
