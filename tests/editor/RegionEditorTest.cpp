/*
 * Drives a RegionEditor over a document that holds one source of 30 seconds and one region
 * spanning it, and compares the resulting region list as text. The fixture fills the document
 * before handing it to the editor, so its tests begin with that region selected and differ only in
 * the edits they make. Two more tests run EditorPlayback on generated files and wait for it to
 * stop playing by itself.
 */
#include "editor/RegionEditor.h"

#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/editor/Tones.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

class RegionEditing : public testing::Test
{
protected:
    RegionEditing()
    {
        const auto document = ProjectDocument::create({});
        document->setSources({source});
        document->setRegions({whole});
        editor.setDocument(document);
    }

    QString regions() const
    {
        QStringList texts;
        for (const EditorRegion &region : editor.regions()) {
            // The star depends on the address, so it appears only if selectedRegion() points into
            // the very list that is walked here.
            texts << QString("%1%2 %3-%4")
                         .arg(&region == editor.selectedRegion() ? "*" : "", region.title)
                         .arg(region.start)
                         .arg(region.end);
        }
        return texts.join(", ");
    }

    // Members are initialised in the order they are declared: whole takes source.id, so source has
    // to come first.
    const EditorSource source{QUuid::createUuid(), scratch("a.wav"), 30, {1}};
    const EditorRegion whole{QUuid::createUuid(), source.id, 0, 30, "T"};
    RegionEditor editor;
};

TEST_F(RegionEditing, AJoinUndoesASplit)
{
    // Cuts at 0.05 and 29.95 would leave a piece of just 0.05 seconds, and -1 lies outside the
    // region; all three leave the list as it was.
    for (const double tooNear : {0.05, 29.95, -1.0})
        editor.splitRegion(whole.id, tooNear);
    EXPECT_EQ(regions(), "*T 0-30");

    // A split selects the right-hand piece and puts the playhead on its start, 10. There is
    // nothing to cut off there, so the playhead has to move to 20 before the next split.
    editor.splitRegion(whole.id, 10);
    EXPECT_EQ(regions(), "T (1) 0-10, *T (2) 10-30");
    EXPECT_EQ(editor.playback().position(), 10);
    EXPECT_FALSE(editor.canSplitAtPlayhead());
    editor.scrubSelectedRegion(20);
    editor.splitSelectedRegionAtPlayhead();
    EXPECT_EQ(regions(), "T (1) 0-10, T (2) (1) 10-20, *T (2) (2) 20-30");

    // Index 2 goes first, turning the last two pieces back into 10-30, so that index 0 then has a
    // neighbour reaching to the end.
    editor.joinWithPrevious(2);
    editor.joinWithNext(0);
    EXPECT_TRUE(editor.regions() == EditorRegions{whole});
}

TEST_F(RegionEditing, JoinsOnlyWhatTouchesInOneSource)
{
    const auto piece = [](QUuid sourceID, double start, double end, const QString &title) {
        return EditorRegion{QUuid::createUuid(), sourceID, start, end, title};
    };
    // Only A and B can be joined: C starts 0.000002 after B ends, and D belongs to another source.
    // Index -1 does not exist and index 3 has no next region. The text shows C from 2 because
    // arg() writes six significant digits.
    editor.document()->setRegions({piece(source.id, 0, 1, "A (1)"), piece(source.id, 1, 2, "B (2)"),
                                   piece(source.id, 2.000002, 3, "C"),
                                   piece(QUuid::createUuid(), 3, 4, "D")});
    for (const int index : {-1, 3, 2, 1, 0})
        editor.joinWithNext(index);
    EXPECT_EQ(regions(), "*A (1) 0-2, C 2-3, D 3-4");
}

TEST_F(RegionEditing, TrimsStayInsideTheSource)
{
    // A region keeps at least 0.05 seconds. With the end at 4, a start of 5 is held at 3.95; later
    // the start stops at 0 and an end of -1 at 0.05.
    editor.trimRegionEnd(whole.id, 4);
    editor.trimRegionStart(whole.id, 5);
    EXPECT_EQ(regions(), "*T 3.95-4");
    editor.trimRegionStart(whole.id, -3);
    editor.trimRegionEnd(whole.id, -1);
    EXPECT_EQ(regions(), "*T 0-0.05");
    editor.trimRegionEnd(whole.id, 99);
    EXPECT_EQ(regions(), "*T 0-30");

    // Without its source a region has no known length to be held to, so 99 stands and a reset
    // changes nothing.
    editor.document()->setSources({});
    editor.trimRegionEnd(whole.id, 99);
    editor.resetRegion(whole.id);
    EXPECT_EQ(regions(), "*T 0-99");
}

TEST_F(RegionEditing, MovingKeepsTheSelectionAndRemovingSelectsTheFirst)
{
    // The left piece keeps the id of the region that was split, which is why the second call can
    // cut 0-20 by the same id.
    editor.splitRegion(whole.id, 20);
    editor.splitRegion(whole.id, 10);
    // The first two moves would push a region past either end of the list and do nothing; the
    // third swaps the last two, and the selection goes along.
    editor.moveRegion(0, -1);
    editor.moveRegion(2, 1);
    editor.moveRegion(1, 1);
    EXPECT_EQ(regions(), "T (1) (1) 0-10, T (2) 20-30, *T (1) (2) 10-20");
    editor.removeSelectedRegion();
    EXPECT_EQ(regions(), "*T (1) (1) 0-10, T (2) 20-30");
}

TEST(EditorPlayback, PausesAtTheStopTimeAndKeepsItsStateThroughACue)
{
    const Path first = makeTones(scratch("a.mp3"), Tones(30, 300));
    const Path second = makeTones(scratch("b.mp3"), Tones(30, 500));
    EditorPlayback playback;
    playback.togglePlayPause();
    playback.cue(first, 5, 6);
    EXPECT_FALSE(playback.isPlaying());

    // A start before the file counts as 0. The cue that follows changes the file and the stop time
    // while playback goes on.
    playback.play(first, -1, 30);
    EXPECT_EQ(playback.position(), 0);
    playback.cue(second, 10, 10.3);
    EXPECT_TRUE(playback.isPlaying());
    ASSERT_TRUE(waitUntil([&] { return !playback.isPlaying(); }));
    playback.stop();
    // The position is read after stop(), so it has to outlast that call. The upper bound tells a
    // pause at the stop time from running to the end of the file.
    EXPECT_GE(playback.position(), 10.3);
    EXPECT_LT(playback.position(), 29);
}

TEST(EditorPlayback, EndsWithTheFileOrWhenItCannotBePlayed)
{
    EditorPlayback playback;
    // A tone, an empty file and a path where nothing was made. The stop time of 1000 is out of
    // reach, so only the end of the file or a failure can end playback.
    for (const Path &file :
         {makeTones(scratch("a.mp3"), {300}), makeFile(scratch("b.mp3")), scratch("fehlt.mp3")}) {
        playback.play(file, 0.8, 1000);
        EXPECT_TRUE(waitUntil([&] { return !playback.isPlaying(); })) << file;
    }
}

} // namespace
} // namespace brumelo::test
