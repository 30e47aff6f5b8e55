/*
 * Drives the AcoustID sheet from fingerprint to saved tags, and also calls the lookup client and
 * its answer parser directly. One loopback server plays both the lookup service and MusicBrainz,
 * so its request list shows which network calls a step caused. The usual path is to create files,
 * open the sheet on a fresh scan, run the search, choose matches, save, and read the tags back
 * from disk. Fingerprints come from the real fpcalc until a test puts a script in its place.
 */
#include "IdentifyTest.h"
#include "identify/AcoustIDTaggingView.h"
#include "identify/acoustid/AcoustIDSettingsStore.h"
#include "identify/acoustid/LookupResponse.h"
#include "support/audiofiles/AudioFixtures.h"

namespace brumelo::test {
namespace {

using testing::ElementsAre;

// The weaker result is listed first, yet the parser's first match is the one scored 0.87. The
// empty artist name is dropped, which leaves "Cleo, Dino". The fixture serves only the release
// rel, so choosing "Sampler" makes the later release fetch fail.
constexpr char lookupAnswer[] = R"({"status": "ok", "results": [
    {"id": "weak", "score": 0.5, "recordings": [{"id": "r9", "title": "Ohne Album"}]},
    {"id": "best", "score": 0.87, "recordings": [
        {"id": "r2", "title": "Fuchs", "artists": [{"name": "Cleo"}, {"name": ""}, {"name": "Dino"}], "releases": [
            {"id": "rel", "title": "Waldlieder", "date": {"year": 1999, "month": 3, "day": "7"}},
            {"id": "gone", "title": "Sampler", "date": 5}]}]}]})";

struct AcoustID : IdentifyTest
{
    AcoustID()
    {
        server.serve("/v2/lookup", {lookupAnswer});
        // The key holds a character reserved in form data and a non-ASCII one, so a body built
        // without encoding would not match the pattern expected below.
        makeFile(AcoustIDSettingsStore::settingsFileURL(), R"({"acoustidClientKey": "a&ü"})");
    }

    QWidget *open()
    {
        return presented(new AcoustIDTaggingView(app, rescanned(), onComplete, &window,
                                                 AcoustIDService(server.url()),
                                                 MusicBrainzService(server.url())));
    }

    QWidget *identified()
    {
        QWidget *sheet = open();
        click(sheet, "Fingerabdrücke suchen");
        EXPECT_TRUE(waitForText(sheet, "Suche abgeschlossen"));
        return sheet;
    }

    static void scriptFingerprint()
    {
        // The duration lies halfway between two whole seconds; the request is expected to carry
        // 185.
        scriptTool("fpcalc", R"(echo '{"duration": 184.5, "fingerprint": "AQ"}')");
    }
};

TEST_F(AcoustID, ArrivalSpacingHoldsAlsoWhenTheFirstRequestWaitsForItsConnection)
{
    using namespace std::chrono_literals;
    scriptFingerprint();
    const DistantServer distant({{"/v2/lookup", lookupAnswer}}, 300ms);
    const AcoustIDService service{distant.url()};
    std::vector<Task<std::vector<AcoustIDMatch>>> lookups;
    // All four lookups are created before one is awaited, because awaiting each in turn would add
    // its round trip to the gaps. If the 300 ms hold up only the first request, pacing by
    // departure would send the second at 360 ms, and it would arrive just 60 ms after the first.
    for (int count = 0; count < 4; ++count)
        lookups.push_back(service.lookup(scratch("any.mp3"), "key"));
    for (auto &lookup : lookups)
        EXPECT_EQ(await(std::move(lookup)).size(), 2U);
    expectArrivalsApart(distant, 4, 360ms);
}

TEST_F(AcoustID, IdentifiesRealFilesAndWritesTheChosenMatches)
{
    openCard(library, {{1, {}}});
    // ffmpeg is told to write no ID3v2 header, so the tag added by taggedMP3 is the one a reader
    // finds first.
    const QByteArray tone =
        readFile(makeTone(scratch("tone.mp3"), {.seconds = 30, .options = {"-id3v2_version", "0"}}));
    for (const int number : {1, 2, 3, 4, 5})
        makeFile(file(number),
                 taggedMP3({.title = "Alt", .album = "Bleibt", .musicBrainzReleaseID = "alt"}, {}, tone));
    makeFile(file(6), "kein Audio");

    const auto start = std::chrono::steady_clock::now();
    QWidget *sheet = identified();
    EXPECT_THAT(shownText(sheet), HasText("Treffer für 5 von 6 Dateien"));
    EXPECT_THAT(shownText(sheet), HasText("87% · Cleo, Dino — Fuchs"));
    EXPECT_THAT(statusesOf(sheet).last(), HasText("Fehler: fpcalc ist fehlgeschlagen: "));
    ASSERT_EQ(server.requests.size(), 5U);
    const WebRequest request = server.requests.back();
    // Five lookups have four gaps between them, so the last arrives no sooner than 1440 ms after
    // the start. The sixth file fails in fpcalc and sends nothing.
    EXPECT_GE(request.arrived - start, std::chrono::milliseconds(4 * 360));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_THAT(
        request.body.toStdString(),
        testing::MatchesRegex(
            R"(client=a%26%C3%BC&duration=30&fingerprint=AQ[A-Za-z0-9_-]+&format=json&meta=recordings\+releases)"));

    const auto matches = sheet->findChildren<QComboBox *>("match");
    // Rows count from zero: 003.mp3 takes the match without a release, 004.mp3 a release that
    // cannot be fetched, and 005.mp3 is left out. With 001.mp3 and 002.mp3 on their preselected
    // match, three files are saved and one fails.
    pick(matches[2], "50% · Unbekannter Interpret — Ohne Album");
    pick(sheet->findChildren<QComboBox *>("release")[3], "Sampler");
    pick(matches[4], "Nicht taggen");
    snapshot(sheet, "acoustid");
    click(sheet, "Ausgewählte Treffer speichern");
    ASSERT_TRUE(waitForText(sheet, "Metadaten für 3 Dateien gespeichert. Fehler bei: 004.mp3."));

    // The title is the release's "Fuchsbau", not the lookup's "Fuchs", and the artist is the
    // track's own credit rather than the album's.
    const TrackMetadata fromRelease{"Fuchsbau", "Cleo",         "Waldlieder", "Ada & Bär", "2",  "1",
                                    "1999",     "Kinder, Folk", "best",       "r2",        "rel"};
    EXPECT_EQ(tags(1), fromRelease);
    EXPECT_EQ(tags(2), fromRelease);
    // Without a release the old album stays, but the old release ID "alt" is removed.
    EXPECT_EQ(
        tags(3),
        (TrackMetadata{
            .title = "Ohne Album", .album = "Bleibt", .acoustID = "weak", .musicBrainzRecordingID = "r9"}));
    EXPECT_EQ(tags(4).title, "Alt");
    EXPECT_EQ(tags(5).title, "Alt");
    EXPECT_EQ(server.requests.size(), 7U) << "Each release is fetched once.";
    EXPECT_EQ(completions, 1);
}

TEST_F(AcoustID, RowsSayWhatBecameOfTheirFiles)
{
    scriptFingerprint();
    openCard(library, {{1, {"A", "B", "C", "D", "E"}}});
    makeUnwritable(file(4));
    QWidget *sheet = identified();
    EXPECT_TRUE(server.requests.front().body.contains("&duration=185&"));
    swapFirstTwoTracks();

    click(sheet, "Ausgewählte Treffer speichern");
    ASSERT_TRUE(waitForText(sheet, "Metadaten konnten nicht gespeichert werden: "));
    const auto failed = HasText("Fehler beim Schreiben: ");
    // Rows 1 and 2 fail because their files were renumbered after the search, and row 4 because
    // its tag is refused. Row 5 fails as well and keeps "E", so a refused write also costs the
    // files after it. Completion is not reported, although file 3 was written.
    EXPECT_THAT(statusesOf(sheet), ElementsAre(failed, failed, "Metadaten gespeichert", failed, failed));
    EXPECT_THAT(titlesIn(file(1).parent_path()), ElementsAre("B", "A", "Fuchsbau", "", "E"));
    EXPECT_EQ(completions, 0);
}

TEST_F(AcoustID, AWriteGoesOnAfterTheSheetHasClosed)
{
    scriptFingerprint();
    openProfile(library, {{1, {"A"}}});
    QWidget *sheet = identified();
    click(sheet, "Ausgewählte Treffer speichern");
    // The sheet goes away right after the click, so the write and the completion callback must not
    // depend on it.
    delete sheet;
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_EQ(tags(1).title, "Fuchsbau");
}

TEST_F(AcoustID, NeedsAKeyAndAUsableFingerprint)
{
    openCard(library, {{1, {"A"}}});
    // The real fpcalc fails on a jingle that is too short to give a fingerprint.
    const Path jingle = makeTone(scratch("Gong.mp3"), {.seconds = 0.3});
    // This has to come before the first call of lookupError, which replaces fpcalc with a script.
    EXPECT_EQ(errorOf([&] { await(AcoustIDService(server.url()).lookup(jingle, "key")); }),
              "Für Gong.mp3 konnte kein Audiofingerabdruck erstellt werden.");

    const auto lookupError = [&](const QByteArray &script) {
        scriptTool("fpcalc", script);
        return errorOf([&] { await(AcoustIDService(server.url()).lookup(file(1), "key")); });
    };
    EXPECT_EQ(lookupError(R"(echo '{"duration": 0, "fingerprint": "AQ"}')"),
              "Für 001.mp3 konnte kein Audiofingerabdruck erstellt werden.");
    // The output alone would be usable; the exit status decides, and stderr supplies the reason.
    EXPECT_EQ(lookupError(R"(echo '{"duration": 9, "fingerprint": "AQ"}'; echo Invalid data >&2; exit 3)"),
              "fpcalc ist fehlgeschlagen: Invalid data");

    makeFile(AcoustIDSettingsStore::settingsFileURL(), "{}");
    const QWidget *sheet = open();
    ASSERT_TRUE(waitForText(sheet, "bevor du die Suche startest."));
    EXPECT_FALSE(findButton(sheet, "Fingerabdrücke suchen")->isEnabled());
    EXPECT_TRUE(server.requests.empty());
}

TEST(AcoustIDAnswer, DatesAndUntitledRecordingsAreLenientAndEverythingElseIsDiagnosed)
{
    // The releases are copied, since the vector they sit in is a temporary that ends with this
    // statement.
    const auto releases = readLookupResponse({200, lookupAnswer}).front().releases;
    EXPECT_EQ(releases[0].date, "1999-03-07");
    EXPECT_EQ(releases[1].date, "");

    const auto matches =
        readLookupResponse({200, R"({"status": "ok", "results": [{"id": "a", "score": 1, "recordings": [
                     {"id": "known only by its id"}, {"id": "r", "title": null}, {"id": "r2", "title": "Fuchs"}]}]})"});
    ASSERT_EQ(matches.size(), 1U);
    EXPECT_EQ(matches.front().title, "Fuchs");

    // Each text is only a part of the expected message. The first case shows that the HTTP status
    // counts even when the body is a valid answer. In the last one "ü" takes bytes 500 and 501, so
    // an excerpt of 500 bytes would end in the middle of the character.
    const std::pair<HttpResponse, const char *> cases[] = {
        {{400, lookupAnswer}, "AcoustID ist mit HTTP-Status 400 fehlgeschlagen."},
        {{200, R"({"status": "error"})"}, "AcoustID-Fehler: Unbekannter AcoustID-Fehler"},
        {{200, R"({"status": "error", "error": {"message": "invalid key"}})"},
         "AcoustID-Fehler: invalid key"},
        {{200,
          R"({"status": "ok", "results": [{"id": "a", "score": 1, "recordings": [{"id": "r", "title": 7}]}]})"},
         "HTTP 200, Content-Type unbekannt: Unerwarteter Datentyp für results.Index 0.recordings.Index 0.title "
         "(String). Antwort: {"},
        {{200, R"({"status": "ok", "results": [{"id": "a", "score": 1, "recordings": [{"title": "T"}]}]})"},
         "Feld 'id' fehlt (results.Index 0.recordings.Index 0)."},
        {{200, R"({"status": null})"}, "Leerer Wert für status (String)."},
        {{200, R"({"status": "ok", "results": [{"id": "a", "score": "1"}]})"},
         "Unerwarteter Datentyp für results.Index 0.score (Double)."},
        {{200, " <html>\n", "text/html"}, "kein gültiges JSON sind. Antwort: <html>"},
        {{200, QByteArray(499, 'x') + "ü"}, "Antwort: (keine lesbare Antwort)"},
    };
    for (const auto &[response, text] : cases)
        EXPECT_THAT(errorOf<AcoustIDError>([&] { readLookupResponse(response); }), HasText(text));
}

} // namespace
} // namespace brumelo::test
