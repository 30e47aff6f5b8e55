#include "identify/tagging/TagWriting.h"

#include "IdentifyTest.h"

namespace brumelo::test {
namespace {

using TagWriting = IdentifyTest;

TEST_F(TagWriting, KeepsAChangeThatWasStillWaitingForItsTurn)
{
    openCard(library, {{1, {"Alt"}}});
    const MusicTrack track = tracks().front();
    SerialQueue::Turn turn = await(library.queue().enter());
    library.writeTrackField(track, &TrackMetadata::album, "Von Hand").detach();
    auto writing = writeTags(library, {{track, [](TrackMetadata &tags) { tags.title = "Neu"; }}}, onComplete);
    ASSERT_TRUE(waitUntil([] { return !hasBackgroundWork(); }));
    turn.reset();

    EXPECT_EQ(await(std::move(writing)).writtenCount, 1);
    EXPECT_EQ(tags(1), (TrackMetadata{.title = "Neu", .album = "Von Hand"}));
}

} // namespace
} // namespace brumelo::test
