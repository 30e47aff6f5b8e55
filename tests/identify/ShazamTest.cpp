/*
 * Tests Shazam recognition with a scripted catalog in place of a real one. The service cuts
 * excerpts from a file, has the catalog sign each and asks for matches until one is usable; the
 * sheet does this for its files and writes the chosen titles, artists and genres. Answers are used
 * up in the order of the queries, so each test depends on how many excerpts a file yields and
 * which file comes first.
 */
#include "IdentifyTest.h"
#include "audiofiles/MediaTool.h"
#include "identify/ShazamTaggingView.h"
#include "identify/shazam/ShazamKitService.h"

namespace brumelo::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using Items = std::vector<ShazamMediaItem>;

/// Gives its answers in order, and "no match" after them. An absent answer is a failure.
struct ScriptedCatalog : ShazamCatalog
{
    std::deque<std::optional<Items>> answers;
    std::vector<double> signedDurations;

    double minimumQuerySignatureDuration() const override { return 3; }
    double maximumQuerySignatureDuration() const override { return 12; }

    ShazamSignature generateSignature(const AudioExcerpt &audio) override
    {
        // The duration is recorded and returned in one step, so a test can see how long each
        // excerpt was.
        return {{}, signedDurations.emplace_back(audio.duration())};
    }

    std::vector<ShazamMediaItem> match(const ShazamSignature &) override
    {
        if (answers.empty())
            return {};
        const auto answer = answers.front();
        // The answer is removed before the failure is thrown, so a failure uses up one entry like
        // a match does.
        answers.pop_front();
        return answer ? *answer : throw ShazamCatalogError("Katalog", 202, "Kein Netz");
    }
};

TEST(ShazamService, PlansExcerptsThatLieMoreThanASecondApart)
{
    // The last excerpt ends with the audio and a third lies midway, but starts must be more than
    // one second apart. At 11 s the last would start at 1 and is dropped. At 12 s the last starts
    // at 2 and stays, while the middle one at 1 is dropped. At 13 s all three fit.
    const std::pair<double, std::vector<double>> cases[] = {
        {8, {0}}, {11, {0}}, {11.5, {0, 1.5}}, {12, {0, 2}}, {13, {0, 1.5, 3}}, {200, {0, 95, 190}}};
    for (const auto &[duration, starts] : cases)
        EXPECT_EQ(ShazamKitService::excerptStarts(duration, 10), starts) << duration;
}

TEST(ShazamService, TriesExcerptsUntilOneMatchesAndReportsFailures)
{
    ScriptedCatalog catalog;
    const auto errorFor = [&](const Path &file) {
        return errorOf([&] { ShazamKitService::identify(file, catalog); });
    };

    EXPECT_TRUE(
        ShazamKitService::identify(makeTone(scratch("short.wav"), {.seconds = 11.6}), catalog).empty());
    // The catalog takes up to 12 s, so the excerpt from 0 spans all 11.6 s, and the one from 1.6
    // has the remaining 10 s.
    EXPECT_THAT(catalog.signedDurations, ElementsAre(DoubleNear(11.6, 0.1), DoubleNear(10, 0.1)));

    const Path song = makeTone(scratch("song.mp3"), {.seconds = 20});
    // Twenty seconds give three excerpts. A blank title is no match, so the second excerpt decides
    // and the search stops there. The two failures stay queued for the next call, whose third
    // excerpt finds the queue empty: hence three excerpts without a match and the failure as the
    // reason.
    catalog.answers = {Items{{.title = " "}}, Items{{.title = " Lied\n", .genres = {"Pop", "Rock"}}},
                       std::nullopt, std::nullopt};
    const auto matches = ShazamKitService::identify(song, catalog);
    ASSERT_EQ(matches.size(), 1U);
    EXPECT_EQ(matches[0].id, "|Lied");
    EXPECT_EQ(matches[0].genre, "Pop");

    EXPECT_EQ(
        errorFor(song),
        "Die Shazam-Erkennung ist fehlgeschlagen: Kein Treffer nach 3 Audioausschnitten. Katalog (202): Kein Netz");
    EXPECT_EQ(errorFor(makeTaggedMP3(scratch("tiny.mp3"))),
              "Die Audiospur ist zu kurz, um sie mit Shazam zu erkennen.");
    EXPECT_EQ(errorFor(makeFile(scratch("picture.jpg"), coverImage())),
              "In dieser Datei wurde keine Audiospur gefunden.");
    EXPECT_THROW(ShazamKitService::identify(scratch("missing.mp3"), catalog), MediaToolError);
    EXPECT_THAT(errorOf([&] { ShazamKitService::identify(song, *hostShazamCatalog()); }),
                HasText("Shazam ist auf diesem System nicht verfügbar."));
}

using Shazam = IdentifyTest;

TEST_F(Shazam, WritesTitleArtistAndGenreOfTheChosenMatches)
{
    openCard(library, {{1, {}}});
    // The audio must be long enough to be signed but short enough for a single excerpt.
    const QByteArray audio = silentAudio().repeated(20);
    for (const int number : {1, 2, 3, 4})
        makeFile(
            file(number),
            taggedMP3({.title = "Alt", .artist = "Ich", .album = "Bleibt", .genre = "Hörspiel"}, {}, audio));
    const ShazamMediaItem full{.title = "Fuchsbau",
                               .artist = "Cleo",
                               .genres = {"Folk"},
                               .webURL = QUrl("https://example.org/1"),
                               .appleMusicURL = QUrl("file:///bin/sh"),
                               .confidence = 0.873};
    const auto catalog = std::make_shared<ScriptedCatalog>();
    // One entry per file: a match, a failure, two matches, and for file 4 the empty queue. A
    // second excerpt of file 2 would take the answer meant for file 3.
    catalog->answers = {Items{full}, std::nullopt, Items{full, {.title = "Nur Titel"}}};

    QWidget *sheet = presented(new ShazamTaggingView(app, rescanned(), onComplete, &window, catalog));
    EXPECT_FALSE(findButton(sheet, "Ausgewählte Treffer speichern")->isEnabled());
    click(sheet, "Erkennung starten");
    ASSERT_TRUE(waitForText(sheet, "Shazam hat Treffer für 2 von 4 Dateien geliefert."));
    EXPECT_THAT(shownText(sheet), HasText("Fuchsbau — Cleo · 87%"));
    EXPECT_TRUE(findButton(sheet, "Shazam"));
    // The link is a file URL, so no button may offer to open it.
    EXPECT_FALSE(findButton(sheet, "Apple Music"));
    pick(sheet->findChildren<QComboBox *>("match")[2], "Nur Titel — Unbekannter Interpret");
    snapshot(sheet, "shazam");

    click(sheet, "Ausgewählte Treffer speichern");
    ASSERT_TRUE(waitForText(sheet, "Metadaten für 2 Dateien gespeichert."));
    EXPECT_THAT(statusesOf(sheet), ElementsAre("Metadaten gespeichert", HasText("Kein Netz"),
                                               "Metadaten gespeichert", "Kein Shazam-Treffer"));
    EXPECT_EQ(tags(1),
              (TrackMetadata{.title = "Fuchsbau", .artist = "Cleo", .album = "Bleibt", .genre = "Folk"}));
    // The item has neither artist nor genre, so the old values stay; the "unknown artist" text is
    // for display only.
    EXPECT_EQ(tags(3),
              (TrackMetadata{.title = "Nur Titel", .artist = "Ich", .album = "Bleibt", .genre = "Hörspiel"}));
    EXPECT_EQ(completions, 1);

    // File 1 now holds the former file 2, which had no match, so its title must remain "Alt". File
    // 3 is the one saved again.
    swapFirstTwoTracks();
    click(sheet, "Ausgewählte Treffer speichern");
    ASSERT_TRUE(waitForText(sheet, "Metadaten für 1 Datei gespeichert. Fehler bei: 001.mp3."));
    EXPECT_THAT(statusesOf(sheet).first(), HasText("Fehler beim Speichern: "));
    EXPECT_EQ(tags(1).title, "Alt");
}

TEST_F(Shazam, SaysFromTheStartWhenTheCatalogCannotBeReached)
{
    openCard(library, {{1, {}}});
    makeFile(file(1), taggedMP3({.title = "Alt"}, {}, silentAudio().repeated(20)));
    // Scanned before ffmpeg is replaced, so the scan itself cannot leave the marker file.
    const MusicTracks chosen = rescanned();
    const Path started = scratch("ffmpeg-started");
    scriptTool("ffmpeg", "touch '" + QByteArray(started.c_str()) + "'");

    // No catalog is passed, so the sheet falls back to the host's own.
    QWidget *sheet = presented(new ShazamTaggingView(app, chosen, onComplete, &window));
    EXPECT_THAT(shownText(sheet), HasText("Shazam ist auf diesem System nicht verfügbar."));
    EXPECT_THAT(shownText(sheet), testing::Not(HasText("ShazamKit")));
    QAbstractButton *start = findButton(sheet, "Erkennung starten");
    EXPECT_FALSE(start->isEnabled());
    snapshot(sheet, "shazam-unavailable");
    // A disabled button ignores click(), and the missing marker confirms that no audio was
    // extracted.
    start->click();
    settle();
    EXPECT_THAT(statusesOf(sheet), ElementsAre("Bereit"));
    EXPECT_FALSE(std::filesystem::exists(started));
}

} // namespace
} // namespace brumelo::test
