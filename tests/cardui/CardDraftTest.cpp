/*
 * Covers the logic between the card editor and the card: CardDraft turns edited values into a
 * BrumeloCard and back, trackRangeDescription tells which tracks of a folder a card plays, and
 * LibraryContextPane shows that beside the library's origin. A draft consults the library for its
 * limits when one is loaded. The expected cards and texts therefore change when a library is
 * opened, without the card being set again.
 */
#include "cardui/content/CardDraft.h"

#include "cardui/actions/CardTrackSelection.h"
#include "cardui/actions/LibraryContextPane.h"
#include "support/base/Expectations.h"
#include "support/library/TestLibrary.h"
#include "support/widgets/Driving.h"

namespace brumelo::test {
namespace {

using Values = CardDraft::Values;
using enum PlaybackMode;

TEST(CardDraft, KeepsATrackRangeInOrderAndWithinTheFolder)
{
    LibraryModel library;
    CardDraft draft(library);
    draft.set(&Values::mode, albumRange);
    // Raising the start to 20 takes the end along to 20, and lowering it to 9 leaves the end
    // there, hence 9 to 20. No library is open, so no track count limits the range.
    draft.set(&Values::special, 20);
    draft.set(&Values::special, 9);
    EXPECT_EQ(draft.makeCard(), (BrumeloCard{1, albumRange, 9, 20}));

    openCard(library, {{1, {"A", "B", "C"}}, {2, {"D", "E"}}});
    // Folder 1 has three tracks, so 9 to 20 shrinks to 3 to 3; in folder 2 with its two tracks it
    // becomes 2 to 2.
    EXPECT_EQ(draft.makeCard(), (BrumeloCard{1, albumRange, 3, 3}));
    draft.set(&Values::folder, 2);
    EXPECT_EQ(draft.makeCard(), (BrumeloCard{2, albumRange, 2, 2}));
}

TEST(CardDraft, OffersNoTrackBeyondWhatAByteHolds)
{
    LibraryModel library;
    // A card stores a track number in one byte, so the 256th track cannot be offered.
    openCard(library, {{1, QStringList(256, "Lied")}});
    ASSERT_EQ(library.folder(1)->tracks.size(), 256);
    EXPECT_EQ(CardDraft(library).trackCount(), 255);
}

TEST(CardDraft, ACardWithoutFolderLeavesTheFolderAlone)
{
    for (const BrumeloCard &card :
         {BrumeloCard{0, admin}, BrumeloCard::forModifier(BrumeloModifier::jukebox)}) {
        CardDraft draft(7);
        draft.load(card);
        EXPECT_EQ(draft.makeCard(), card);

        // Both loaded cards have folder 0. Back in a playback mode the draft must name folder 7
        // again, in the stored block too, so loading must not have overwritten it.
        draft.set(&Values::category, CardEditorCategory::playback);
        draft.set(&Values::mode, repeatLast);
        EXPECT_EQ(BrumeloCard::fromBytes(draft.makeCard().blockData()), (BrumeloCard{7, repeatLast}));
    }
}

TEST(CardDraft, SleepTimersReadBackAsTheyWereSet)
{
    // Up to 128 the byte is the number of minutes. Above that, 128 is subtracted and the timer
    // also waits for the track to end: 129 gives 1 minute and 255 gives 127.
    const std::tuple<quint8, int, bool> cases[] = {
        {30, 30, false}, {128, 128, false}, {129, 1, true}, {255, 127, true}};
    for (const auto &[byte, minutes, stopsAfterTrack] : cases) {
        CardDraft draft(1);
        draft.load(BrumeloCard::forModifier(BrumeloModifier::sleepTimer, byte));
        EXPECT_EQ(draft.values().sleepTimerMinutes, minutes);
        EXPECT_EQ(draft.values().stopAfterCurrentTrack, stopsAfterTrack);
        EXPECT_EQ(draft.makeCard().special, byte);
    }

    CardDraft draft(1);
    // Zero minutes with the flag would make 0 + 128 = 128, the byte that already means 128 minutes
    // without it, so makeCard refuses.
    draft.load(BrumeloCard::forModifier(BrumeloModifier::sleepTimer, 0));
    draft.set(&Values::stopAfterCurrentTrack, true);
    EXPECT_THAT(errorOf([&] { draft.makeCard(); }), HasText("mindestens eine Minute"));
}

TEST(CardTrackSelection, DescribesWhatACardPlays)
{
    struct Case
    {
        BrumeloCard card;
        size_t trackCount;
        QString text;
        bool hasNote = false;
    };
    // The folder holds 12 tracks. Of the range 5 to 20 the tracks 5 to 12 remain, which makes 8. A
    // range beyond the last track and a reversed one each have their own message. The modes that
    // play the whole folder count all 12, and party ignores a stored 7 and 3.
    const Case cases[] = {
        {{1, single, 12}, 1, "Einzelner Track · 12 von 12"},
        {{1, single, 0}, 0, "Track 0 ist in diesem Ordner nicht vorhanden (12 Tracks)."},
        {{1, single, 13}, 0, "Track 13 ist in diesem Ordner nicht vorhanden (12 Tracks)."},
        {{1, albumRange, 5, 20}, 8, "Tracks 5–20 · 8 von 12 vorhanden", true},
        {{1, albumRange, 15, 20}, 0, "In diesem Trackbereich sind keine Dateien vorhanden.", true},
        {{1, albumRange, 7, 3}, 0, "Der gespeicherte Trackbereich 7–3 ist ungültig."},
        {{1, audiobookSingle, 2}, 12, "Hörbuch einzeln · Zusatztracks: 2", true},
        {{1, party, 7, 3}, 12, "Party · alle Tracks dieses Ordners"},
    };
    for (const Case &expected : cases) {
        const CardTrackSelection selection =
            trackRangeDescription(expected.card, {.tracks = MusicTracks(12)});
        // Without tracks the explanation is in emptyMessage, otherwise the text is in summary.
        EXPECT_EQ(selection.tracks.empty() ? selection.emptyMessage : selection.summary, expected.text);
        EXPECT_EQ(selection.tracks.size(), expected.trackCount);
        EXPECT_EQ(!selection.note.isEmpty(), expected.hasNote);
    }
}

TEST(LibraryContextPane, NamesWhereTheLibraryComesFrom)
{
    LibraryModel library;
    LibraryContextPane pane(library);
    // The card is set once; the pane has to follow each later change of the library by itself.
    pane.setCard(BrumeloCard{42, album});
    EXPECT_EQ(shownText(&pane),
              "Library-Kontext\nKeine Library oder SD-Karte geladen\n"
              "Ordner 42 ist in der aktiven Library nicht vorhanden.\n"
              "Lade ein lokales Profil oder eine Brumelo-SD-Karte, um den Ordnerinhalt zu sehen.");
    openCard(library, {{1, {"Eins"}}});
    EXPECT_EQ(shownText(&pane), "Library-Kontext\nSD-Karte · BRUMELO\n"
                                "Ordner 42 ist in der aktiven Library nicht vorhanden.");
    library.openRoot(makeFolders(scratch("Musik"), {{42, {"Eins"}}}));
    waitUntilIdle(library);
    EXPECT_THAT(shownText(&pane), HasText("Library · Musik\nOrdner 42\nOrdner 42\n1 Track\n"));
}

} // namespace
} // namespace brumelo::test
