/*
 * Supplies the canned MusicBrainz answers and the fixture on which the sheet tests build. A test
 * opens a card or profile, changes files on disk, has the library rescanned and presents a sheet,
 * whose completions are counted. File numbers start at 1 here, while track indexes in the library
 * start at 0.
 */
#pragma once

#include "appmodel/AppModel.h"
#include "audiofiles/ID3Tag.h"
#include "platform/files/Files.h"
#include "support/library/TestLibrary.h"
#include "support/platform/DistantServer.h"
#include "support/platform/LoopbackServer.h"
#include "support/widgets/Driving.h"
#include "widgets/controls/Label.h"

namespace brumelo::test {

// The spellings vary between entries: "number" or "position", and a credit's own name or the
// artist's. Flattened, the tracks have the indexes 0 to 2, the last being track 1 of disc 2.
inline constexpr char releaseAnswer[] = R"({
    "id": "rel", "title": "Waldlieder", "date": "1999-05-01", "genres": [{"name": "Kinder"}, {"name": "Folk"}],
    "artist-credit": [{"name": "Ada", "joinphrase": " & "}, {"artist": {"name": "Bär"}}],
    "media": [
        {"position": 1, "tracks": [
            {"title": "Morgentau", "number": "1", "recording": {"id": "r1"}},
            {"title": "Fuchsbau", "position": 2, "recording": {"id": "r2"}, "artist-credit": [{"name": "Cleo"}]}]},
        {"number": "2", "tracks": [{"title": "Abendlied", "number": "1"}]}]})";

inline constexpr char searchAnswer[] = R"({"releases": [
    {"id": "rel", "title": "Waldlieder", "date": "1999-05-01", "artist-credit": [{"name": "Ada & Bär"}]},
    {"id": "gone", "title": "Waldlieder live", "artist-credit": [{"name": "Ada"}]}]})";

/// Each request arrived at least `pause` after the one before.
inline void expectArrivalsApart(const DistantServer &server, size_t count, std::chrono::milliseconds pause)
{
    const auto arrivals = server.arrivals();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(arrivals.size(), count);
    for (size_t next = 1; next < count; ++next)
        EXPECT_GE(arrivals[next] - arrivals[next - 1], pause) << "before request " << next + 1;
}

struct IdentifyTest : testing::Test
{
    LoopbackServer server;
    LibraryModel library;
    CardModel cards;
    AppModel app{library, cards};
    // Declared after the models, so it is destroyed before them.
    QWidget window;
    int completions = 0;
    const std::function<void()> onComplete = [this] { ++completions; };

    IdentifyTest()
    {
        server.serve("/ws/2/release", {searchAnswer});
        server.serve("/ws/2/release/rel", {releaseAnswer});
    }

    void TearDown() override
    {
        // Waiting comes first because a write may outlast its sheet.
        waitUntilIdle(library);
        EXPECT_EQ(app.status(), "Bereit");
    }

    template <typename SheetType>
    static SheetType *presented(SheetType *sheet)
    {
        sheet->present();
        return sheet;
    }

    // Needs an open library, as the root is dereferenced unchecked.
    Path file(int number) const { return *library.rootURL() / "01" / trackFileName(number - 1); }
    TrackMetadata tags(int number) const { return ID3Tag::readMetadata(file(number)); }
    MusicTracks tracks() const { return library.folders().front().tracks; }

    MusicTracks rescanned()
    {
        rescan(library);
        return tracks();
    }

    /// Renumbers behind the back of an open sheet.
    void swapFirstTwoTracks()
    {
        library.showFolder(1);
        finish(library, library.moveTrack(0, 1));
    }

    static QStringList statusesOf(const QWidget *sheet)
    {
        QStringList statuses;
        for (const Label *status : sheet->findChildren<Label *>("status"))
            statuses << status->text();
        return statuses;
    }

    /// A file whose tag is longer than the file, which the writer refuses.
    static void makeUnwritable(const Path &path)
    {
        // The length is explicit because the header contains zero bytes. Four size bytes of 0x7f,
        // seven bits each, announce 268435455 bytes.
        makeFile(path, QByteArray("ID3\3\0\0\x7f\x7f\x7f\x7f", 10) + silentAudio());
    }
};

} // namespace brumelo::test
