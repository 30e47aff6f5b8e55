/*
 * Checks the cover client and the cover sheet against two loopback servers: the inherited one
 * answers release searches and image lists, the second serves the images over TLS. A cover reaches
 * the tracks either from a release, found by search or known by its ID, or from a local file
 * supplied by the scripted chooser. On a card the picture is embedded in the files, while in a
 * profile it goes to the catalog and the files stay as they are. Several tests hold back an answer
 * or a queue turn to fix the order of events that would otherwise race.
 */
#include "IdentifyTest.h"
#include "identify/CoverArtPickerView.h"
#include "identify/covers/CoverArtPreview.h"

namespace brumelo::test {
namespace {

struct Covers : IdentifyTest
{
    LoopbackServer images{LoopbackServer::trustedTLS};
    const CoverArtArchiveService archive{server.url()};
    // Its size tells it apart from the picture served as 500.jpg, so a test can see which of the
    // two was saved.
    const QByteArray front = coverImage(Qt::darkGreen, {300, 300});
    ScriptedFileChooser chooser;

    Covers()
    {
        // The images are listed as http, but only answer to https.
        QByteArray list = R"({"images": [
            {"image": "@/back.jpg", "types": ["Back", "Spine"], "approved": true},
            {"image": "file:///etc/passwd", "types": ["FRONT"]},
            {"image": "@/huge.jpg", "front": true, "approved": true, "thumbnails": {"500": "@/500.jpg", "1200": "@/1200.jpg"}},
            {"image": "@/missing.jpg"}]})";
        // Each "@" becomes the image server's address with the scheme spelled "HTTP", so the
        // client has to switch to https whatever the case of the letters. Nothing is served for
        // huge.jpg or missing.jpg: the first must be replaced by its 1200 thumbnail, the second
        // must fail.
        server.serve("/release/rel", {list.replace('@', images.url().toEncoded().replace("https", "HTTP"))});
        images.serve("/1200.jpg", {front});
        images.serve("/500.jpg", {coverImage(Qt::darkGreen), 200, {{"Content-Type", "image/jpeg"}}});
        images.serve("/back.jpg", {"<html>", 200, {{"Content-Type", "text/html"}}});
    }

    // The sheet closes itself after a successful save, so callers hold it in a QPointer, which
    // turns null if the widget is deleted.
    QPointer<QWidget> open(const QString &album, const QString &releaseID)
    {
        return presented(new CoverArtPickerView(app, tracks(), "Waldlieder", "", album, releaseID, onComplete,
                                                &window, MusicBrainzService(server.url()), archive));
    }

    QByteArray embedded(int number) const
    {
        // A file without a picture gives empty bytes, which the tests compare with "".
        return ID3Tag::readEmbeddedPicture(file(number)).value_or(ID3Tag::Picture()).bytes;
    }

    static bool waitUntilClosed(const QPointer<QWidget> &sheet)
    {
        return waitUntil([&] { return !sheet || !sheet->isVisible(); });
    }
};

TEST_F(Covers, TheClientOrdersImagesAndRefusesWhatIsUnsafe)
{
    const auto list = await(archive.fetchImages(" rel\n"));
    QStringList found;
    for (const CoverArtImage &image : list)
        found << image.label() + ' ' + image.fullSizeURL().fileName();
    // Front covers come first, and the approved one overtakes the unapproved one listed before it.
    // The type "FRONT" is recognised despite its capitals, and an image without types is labelled
    // "Cover". The length must be right before the indexes below are used, hence the ASSERT.
    ASSERT_THAT(found, testing::ElementsAre("Vorderseite 1200.jpg", "Vorderseite passwd",
                                            "Back, Spine back.jpg", "Cover missing.jpg"));
    EXPECT_EQ(server.requests[0].headers.at("accept"), "application/json");
    EXPECT_EQ(server.requests[0].headers.at("user-agent"),
              "BrumeloManager/1.0 (Linux music library manager)");
    EXPECT_EQ(await(archive.downloadImage(list[0])).mimeType, "image/jpeg");
    // Index 1 is a file URL and index 3 is not served; both end in the same message.
    for (const int index : {1, 3})
        EXPECT_EQ(errorOf([&] { await(archive.downloadImage(list[index])); }),
                  "Das Cover konnte nicht heruntergeladen werden.");
    EXPECT_EQ(errorOf([&] { await(archive.previewImage(list[2])); }),
              "Die Cover-Vorschau konnte nicht geladen werden.");

    server.serve("/release/busy", {.status = 503});
    // The order matters for the check after the loop. The last two IDs are refused before a
    // request is sent, so the newest request must still be that of "../x?y", with its slash and
    // question mark encoded to stay within one path segment.
    const std::pair<const char *, const char *> cases[] = {
        {"busy", "Das Cover-Archiv antwortete mit HTTP-Status 503."},
        {"../x?y", "Für diese Veröffentlichung wurde kein Cover gefunden."},
        {" ", "Die MusicBrainz Release-ID ist ungültig."},
        {"..", "Die MusicBrainz Release-ID ist ungültig."},
    };
    for (const auto &[id, text] : cases)
        EXPECT_EQ(errorOf([&] { await(archive.fetchImages(id)); }), text);
    EXPECT_EQ(server.requests.back().target, "/release/..%2Fx%3Fy");
}

TEST_F(Covers, ASearchedCoverGoesIntoTheCatalogOfAProfile)
{
    openProfile(library, {{1, {"Eins", "Zwei"}}});
    const auto sheet = open("Wald", "");
    click(sheet, "Waldlieder");
    ASSERT_TRUE(waitForText(sheet, "Cover wählen:"));
    EXPECT_THAT(shownText(sheet), HasText("Das optimierte Cover bleibt im lokalen Profil"));
    // The snapshot waits until the first child widget of each preview is hidden, so it does not
    // depend on how fast the images arrive.
    ASSERT_TRUE(waitUntil([&] {
        const auto previews = sheet->findChildren<CoverArtPreview *>();
        return std::ranges::none_of(
            previews, [](const QWidget *preview) { return preview->findChild<QWidget *>()->isVisible(); });
    }));
    snapshot(sheet, "covers");

    // This image answers with HTML. The failure must leave the sheet open, since the next click
    // uses it again.
    click(sheet, "Back, Spine");
    ASSERT_TRUE(waitForText(sheet, "Cover konnte nicht gespeichert werden: "));
    EXPECT_EQ(completions, 0);

    click(sheet, "Vorderseite");
    ASSERT_TRUE(waitUntilClosed(sheet));
    waitUntilIdle(library);
    EXPECT_EQ(completions, 1);
    // 300 by 300 shows that the full-size image was saved, not the preview, and the second track
    // shows that the cover is not limited to the first.
    EXPECT_EQ(ID3Tag::readCoverImage(tracks()[1].coverURL.value()).size(), QSize(300, 300));
    EXPECT_EQ(embedded(2), "");
}

TEST_F(Covers, ImagesOfAReleaseChosenEarlierDoNotReplaceThoseOfTheLaterChoice)
{
    openCard(library, {{1, {"Eins"}}});
    // The answer is held so that it can only arrive after the one for the release chosen later.
    server.serve("/release/gone",
                 {.body = R"({"images": [{"image": "https://127.0.0.1:1/b.jpg", "types": ["Booklet"]}]})",
                  .isHeld = true});
    const auto sheet = open("Wald", "");
    click(sheet, "Waldlieder live");
    click(sheet, "Waldlieder");
    ASSERT_TRUE(waitForText(sheet, "Back, Spine"));

    // Another answer that leaves after the late one comes after it.
    server.releaseHeld();
    await(archive.fetchImages("rel"));
    settle();
    EXPECT_THAT(shownText(sheet), HasText("Release-ID: rel"));
    EXPECT_THAT(shownText(sheet), HasText("Back, Spine"));
    EXPECT_FALSE(shownText(sheet).contains("Booklet"));
}

TEST_F(Covers, AKnownReleasesCoverIsEmbeddedOnACardEvenAfterTheSheetHasClosed)
{
    openCard(library, {{1, {"Eins"}}});
    const auto sheet = open("Wald", "rel");
    click(sheet, "Vorderseite");
    delete sheet;
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    // The bytes equal those served, so on a card the picture is embedded without being encoded
    // again. The single request is the image list; the image itself comes from the other server.
    EXPECT_EQ(embedded(1), front);
    EXPECT_EQ(server.requests.size(), 1U) << "No search is needed.";
}

TEST_F(Covers, ALocalImageSkipsTracksThatAreRenumberedMeanwhile)
{
    openCard(library, {{1, {"Eins", "Zwei", "Drei"}}});
    const auto sheet = open("", "");
    chooser.answerWith({scratch("missing.png")});
    click(sheet, "Lokales Bild auswählen…");
    ASSERT_TRUE(waitForText(sheet, "missing.png"));
    snapshot(sheet, "covers-empty");

    // The renumbering is still waiting when the image is chosen, and comes before the write.
    SerialQueue::Turn turn = await(library.queue().enter());
    library.showFolder(1);
    library.moveTrack(0, 1).detach();
    const QByteArray png = coverImage(Qt::blue, {64, 64}, "PNG");
    chooser.answerWith({makeFile(scratch("Bild.PNG"), png)});
    click(sheet, "Lokales Bild auswählen…");
    // The write has to be waiting behind the renumbering before the turn is given back. Released
    // earlier, the queue could renumber the tracks before the image was chosen, and the case would
    // not be tested.
    settle();
    turn.reset();

    ASSERT_TRUE(waitForText(sheet, "Cover für 1 von 3 Tracks gespeichert. Fehler bei: 001.mp3, 002.mp3."));
    // Tracks 1 and 2 changed places, so the sheet's idea of them is outdated and neither gets the
    // cover. Track 3 kept its place.
    EXPECT_EQ(embedded(1) + embedded(2), "");
    EXPECT_EQ(embedded(3), png);
}

TEST_F(Covers, ATrackThatRefusesTheCoverIsNamedWithHowManyGotIt)
{
    openCard(library, {{1, {"Eins", "Zwei", "Drei"}}});
    // The frame makes the writer refuse this file. Track 1 is already written by then and track 3
    // is not reached, which gives the 1 of 3 in the message.
    const QByteArray refusing = id3Tag(id3Frame("CRM", "x", 2), 2) + silentAudio();
    makeFile(file(2), refusing);
    rescan(library);
    const auto sheet = open("", "");
    const QByteArray png = coverImage(Qt::blue, {64, 64}, "PNG");
    chooser.answerWith({makeFile(scratch("Bild.png"), png)});
    click(sheet, "Lokales Bild auswählen…");

    ASSERT_TRUE(waitForText(sheet,
                            "Cover konnte nicht gespeichert werden: „002.mp3“ und die Tracks danach haben "
                            "es nicht erhalten (gespeichert ist es in 1 von 3 Tracks): Der ID3v2.2-Tag "
                            "enthält den nicht unterstützten Frame CRM; die Datei wurde nicht geändert."));
    snapshot(sheet, "covers-refused");
    EXPECT_EQ(completions, 1) << "The first track's thumbnail is to show its new cover.";
    EXPECT_EQ(embedded(1), png);
    EXPECT_EQ(readFile(file(2)), refusing);
    EXPECT_EQ(embedded(3), "");
}

} // namespace
} // namespace brumelo::test
