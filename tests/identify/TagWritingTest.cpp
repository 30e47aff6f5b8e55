/*
 * Runs tag writes against the library's job queue and checks that an earlier edit still waiting
 * there survives, and that a failure reaches the unhandled-error handler.
 */
#include "identify/tagging/TagWriting.h"

#include "IdentifyTest.h"

namespace brumelo::test {
namespace {

using TagWriting = IdentifyTest;

TEST_F(TagWriting, KeepsAChangeThatWasStillWaitingForItsTurn)
{
    openCard(library, {{1, {"Alt"}}});
    const MusicTrack track = tracks().front();
    // With the turn held here, the album edit and the title write are both pending before either
    // can reach the file.
    SerialQueue::Turn turn = await(library.queue().enter());
    library.writeTrackField(track, &TrackMetadata::album, "Von Hand").detach();
    auto writing =
        writeTags(library, &library, {{track, [](TrackMetadata &tags) { tags.title = "Neu"; }}}, onComplete);
    ASSERT_TRUE(waitUntil([] { return !hasBackgroundWork(); }));
    turn.reset();

    EXPECT_EQ(await(std::move(writing)).writtenCount, 1);
    EXPECT_EQ(tags(1), (TrackMetadata{.title = "Neu", .album = "Von Hand"}));
}

TEST_F(TagWriting, AFailureAfterTheSheetHasClosedReachesTheAlert)
{
    openProfile(library, {{1, {"Alt"}}});
    const MusicTrack track = tracks().front();
    // Other content under the same name makes the write fail for this track.
    makeFile(track.url, "eine andere Datei");
    QString alerted;
    setUnhandledErrorHandler([&](const QString &message) { alerted = message; });
    finish(library, writeTags(library, nullptr, {{track, [](TrackMetadata &tags) { tags.title = "Neu"; }}},
                              onComplete));
    EXPECT_THAT(alerted, HasText("Fehler bei: 001.mp3"));
}

} // namespace
} // namespace brumelo::test
