/*
 * Leads a video from its address to tagged MP3 files, with a shell script in place of yt-dlp.
 * `serve` stores the JSON that the script prints when asked about the video; whatever lies in the
 * scratch folder as `served.*` is what it delivers as the download. Sheet tests go through
 * `presentInspecting`, while later ones call `inspectYouTubeVideo` and `prepareYouTubeImport`
 * directly and look at the error text.
 */
#include "ImportTest.h"
#include "audiofiles/ID3Tag.h"
#include "import/YouTubeImportView.h"
#include "import/youtube/VideoSummary.h"
#include "import/youtube/YouTubeImport.h"

#include <QTest>

namespace brumelo::test {
namespace {

const QString address = "https://youtu.be/abc";

// Four chapters, of which two are usable: the second has no length and the third starts below
// zero. The first title needs trimming. The last one is blank and has no end, so it becomes
// "Kapitel 2" and runs to the video's end at 4 seconds. The empty channel gives way to the
// uploader.
const QByteArray videoWithChapters =
    R"({"id": "abc", "title": "Schlaflieder", "channel": "", "uploader": "Chor",
    "duration": 4, "chapters": [{"start_time": 0, "end_time": 1.5, "title": " Anfang "},
    {"start_time": 2, "end_time": 2}, {"start_time": -1, "end_time": 2}, {"start_time": 1.5, "title": " "}]})";

struct YouTube : ImportTest
{
    void SetUp() override
    {
        openProfile(library, {{1, {"Eins"}}, {2, {}}});
        scriptTool("deno", "");
        serve(videoWithChapters);
    }

    /// A yt-dlp that insists on our options, answers with `json` and delivers "served.m4a".
    static void serve(const QByteArray &json, const QByteArray &before = {})
    {
        makeFile(scratch("video.json"), json);
        // The whole argument list is matched, so a missing or reordered option ends in exit code
        // 2. For the download, the `.%(ext)s` ending of the output template in `$4` is cut off and
        // the ending of the served file put there: served.m4a gives `.m4a`.
        scriptTool("yt-dlp", before + "cd " + scratch().c_str() + R"sh(
            rest="--quiet --no-cache-dir --js-runtimes deno:$(dirname "$0")/deno"
            case "$*" in
            "--dump-single-json --skip-download --no-playlist --no-warnings $rest https://youtu.be/abc") cat video.json;;
            "--format bestaudio/best --output $4 --no-playlist --no-warnings --no-progress $rest https://www.youtube.com/watch?v=abc")
                for file in served.*; do cp "$file" "${4%.%(ext)s}.${file#served.}"; done;;
            *) echo "unexpected: $*" >&2; exit 2;;
            esac)sh");
    }

    YouTubeImportView *presentInspecting(LibraryImportDestination destination)
    {
        auto *sheet = present<YouTubeImportView>(destination, [this] { ++completions; });
        EXPECT_FALSE(findButton(sheet, "Video prüfen")->isEnabled());
        type(find<QLineEdit>(sheet), ' ' + address);
        QTest::keyClick(find<QLineEdit>(sheet), Qt::Key_Return);
        return sheet;
    }

    int completions = 0;
};

TEST_F(YouTube, CutsChaptersIntoTaggedTracks)
{
    makeTone(scratch("served.m4a"), {.seconds = 4});
    // Another folder is shown at first, so the test can see the selection move to the target.
    library.showFolder(2);
    auto *sheet = presentInspecting(LibraryImportDestination::folder(1));
    ASSERT_TRUE(waitForText(sheet, "Chor · 0:04"));
    pick(find<QComboBox>(sheet), "Einzeldatei je Kapitel (2)");
    click(sheet, "Importieren");

    ASSERT_TRUE(waitUntil([&] { return completions == 1 && !openSheet<YouTubeImportView>(); }));
    EXPECT_EQ(app.status(), "YouTube-Audio in Ordner 01 importiert");
    EXPECT_EQ(library.selectedFolder(), 1);
    EXPECT_EQ(titlesIn(folder()), (QStringList{"Eins", "Anfang", "Kapitel 2"}));
    EXPECT_EQ(ID3Tag::readMetadata(folder() / "003.mp3"),
              (TrackMetadata{
                  .title = "Kapitel 2", .artist = "Chor", .album = "Schlaflieder", .trackNumber = "2/2"}));
    // The first chapter runs from 0 to 1.5 seconds, the second from 1.5 to 4, which makes 2.5.
    EXPECT_NEAR(decodedSeconds(folder() / "002.mp3"), 1.5, 0.1);
    EXPECT_NEAR(decodedSeconds(folder() / "003.mp3"), 2.5, 0.1);
}

TEST_F(YouTube, AFailedImportCanBeRepeatedAndOutlivesItsSheet)
{
    serve(R"({"id": "abc", "title": "Schlaflieder", "chapters": null})");
    // An unfinished download is no audio file, so the first import fails. It does not count as a
    // completion, and the sheet stays ready for the second.
    makeFile(scratch("served.webm.part"));
    auto *sheet = presentInspecting(LibraryImportDestination::unassigned());
    ASSERT_TRUE(waitForText(sheet, "Keine Kapitel gefunden."));
    click(sheet, "Importieren");
    ASSERT_TRUE(waitForText(sheet, "yt-dlp hat keine Audiodatei erzeugt."));

    makeTone(scratch("served.opus"));
    click(sheet, "Importieren");
    click(sheet, "Schließen");

    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_EQ(app.status(), "YouTube-Audio in Lokale Sammlung · Archiv importiert");
    EXPECT_TRUE(library.isShowingUnassigned());
    EXPECT_EQ(ID3Tag::readMetadata(archive() / "audio.mp3"),
              (TrackMetadata{.title = "Schlaflieder", .album = "Schlaflieder"}));
}

TEST_F(YouTube, RefusesAFullFolderBeforeDownloading)
{
    QByteArrayList chapters;
    for (int number = 0; number < 8; ++number)
        chapters << R"({"title": "Lied vom Mond", "start_time": )" + QByteArray::number(number * 480) + '}';
    serve(
        R"({"id": "abc", "title": "Die schönsten Schlaflieder", "channel": "Kinderchor", "duration": 3700, "chapters": [)"
        + chapters.join(',') + "]}");
    // 248 tracks and 8 chapters make 256, one more than a folder holds. No file is served, so a
    // download tried first would end in another error.
    makeTracks(folder(), QStringList(248, "Titel"));
    rescan(library);

    auto *sheet = presentInspecting(LibraryImportDestination::folder(1));
    ASSERT_TRUE(waitForText(sheet, "und 2 weitere Kapitel…"));
    pick(find<QComboBox>(sheet), "Einzeldatei je Kapitel (8)");
    click(sheet, "Importieren");
    EXPECT_TRUE(waitForText(sheet, "Pro Ordner sind maximal 255 Tracks möglich."));
    snapshot(sheet, "youtube");
}

TEST_F(YouTube, SaysWhereAMissingYtDlpBelongs)
{
    removeItem(resourcesFolder() / "yt-dlp");
    auto *sheet = presentInspecting(LibraryImportDestination::folder(1));
    ASSERT_TRUE(waitForText(sheet, "yt-dlp fehlt. Lege yt-dlp 2025.11.12 oder neuer als ausführbare Datei „"
                                       + toText(resourcesFolder() / "yt-dlp") + "“ ab"));
    EXPECT_FALSE(findButton(sheet, "Importieren")->isEnabled());
    snapshot(sheet, "youtube-missing");
}

TEST_F(YouTube, NeverOffersAVideoUnderAnotherAddress)
{
    serve(videoWithChapters, gate());
    auto *sheet = presentInspecting(LibraryImportDestination::folder(1));
    ASSERT_TRUE(waitAtGate());
    // The answer for the first address is still held back here. When it comes, it belongs to an
    // address that is no longer in the field and must not be shown.
    type(find<QLineEdit>(sheet), "https://youtu.be/other");
    openGate();
    settle();

    EXPECT_THAT(shownText(sheet), testing::Not(HasText("Schlaflieder")));
    EXPECT_FALSE(findButton(sheet, "Importieren")->isEnabled());
    EXPECT_TRUE(findButton(sheet, "Video prüfen")->isEnabled());
}

TEST_F(YouTube, RefusesAnswersThatAreNoSingleVideo)
{
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"_type": "playlist", "id": "abc", "title": "Liste"})", "Playlists werden nicht importiert."},
        {R"({"id": "abc"})", "Videoinformationen konnten nicht gelesen werden: "},
        {R"({"id": "abc", "title": "T", "duration": "4"})",
         "Videoinformationen konnten nicht gelesen werden: "},
    };
    for (const auto &[json, reason] : cases) {
        serve(json);
        EXPECT_THAT(errorOf([] { inspectYouTubeVideo(address); }), HasText(reason));
    }
    // Removed last, because the cases above need deno to get as far as the answer.
    removeItem(resourcesFolder() / "deno");
    EXPECT_THAT(errorOf([] { inspectYouTubeVideo(address); }), HasText("Deno fehlt"));
}

TEST_F(YouTube, AFailedPreparationLeavesNothing)
{
    YouTubeVideoInfo video = inspectYouTubeVideo(address);
    makeFile(scratch("served.webm"), "no audio");
    EXPECT_THAT(errorOf([&] { prepareYouTubeImport(video, true); }), HasText("ffmpeg ist fehlgeschlagen: "));
    video.chapters.clear();
    EXPECT_THAT(errorOf([&] { prepareYouTubeImport(video, true); }), HasText("keine verwendbaren Kapitel"));
    video.webpageURL = "https://example.org/abc";
    EXPECT_THAT(errorOf([&] { prepareYouTubeImport(video, false); }), HasText("HTTPS-URL"));
}

TEST(YouTubeAddresses, OnlyHttpsOnTheKnownHostsPasses)
{
    // Blanks around the address and the case of scheme and host do not matter.
    for (const char *text :
         {" HTTPS://WWW.YouTube.com/watch?v=a&list=b\n", "https://music.youtube.com/watch?v=a"})
        EXPECT_TRUE(validatedYouTubeURL(text)) << text;
    // The host has to match as a whole. What stands before an @ is user information and not the
    // host, and a text like `--exec=x` would be read by yt-dlp as an option.
    for (const char *text :
         {"http://youtu.be/a", "youtu.be/a", "https://studio.youtube.com/a", "https://youtu.be.example.org/a",
          "https://youtu.be@example.org/a", "https://example.org\\@youtu.be/a", "--exec=x"})
        EXPECT_FALSE(validatedYouTubeURL(text)) << text;
}

TEST(YouTubeDurations, AreRoundedToSeconds)
{
    // 59.5 rounds up to 60 seconds, which must carry over into 1:00. A negative or unknown length
    // gives no text.
    const std::pair<std::optional<double>, QString> cases[] = {
        {59.5, "1:00"}, {3599.4, "59:59"}, {3600, "1:00:00"}, {-1, ""}, {std::nullopt, ""}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(durationText(seconds), text);
}

} // namespace
} // namespace brumelo::test
