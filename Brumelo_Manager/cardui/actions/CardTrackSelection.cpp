/*
 * Works out which tracks of a folder a card plays and the texts that go with them. The card's mode
 * picks the case: one track, a range cut to what the folder holds, or the whole folder. Track
 * numbers on the card count from 1, while positions in the list count from 0. A selection without
 * tracks is a valid result, explained by its emptyMessage.
 */
#include "cardui/actions/CardTrackSelection.h"

#include "base/Text.h"

namespace brumelo {

namespace {

CardTrackSelection singleTrack(int number, const MusicTracks &tracks)
{
    const int count = int(tracks.size());
    // An empty folder has a count of 0, so every number fails here, and the index number - 1 below
    // stays within the list.
    if (number < 1 || number > count)
        return {.emptyMessage =
                    formatted(count == 1 ? "Track %1 ist in diesem Ordner nicht vorhanden (%2 Track)."
                                         : "Track %1 ist in diesem Ordner nicht vorhanden (%2 Tracks).",
                              number, count)};
    return {
        .tracks = {tracks[number - 1]},
        .startingTrackNumber = number,
        .summary = formatted("Einzelner Track · %1 von %2", number, count),
    };
}

CardTrackSelection trackRange(int first, int last, const MusicTracks &tracks)
{
    // Also keeps the slice below from running backwards.
    if (first < 1 || first > last)
        return {.emptyMessage = formatted("Der gespeicherte Trackbereich %1–%2 ist ungültig.", first, last)};

    const int count = int(tracks.size());
    // Both ends are cut to the folder's size. With 10 tracks, the range 8–12 takes positions 7 to
    // 9, which are tracks 8, 9 and 10; the range 12–15 gives two equal ends and so an empty list
    // with the message.
    CardTrackSelection selection{
        .tracks =
            MusicTracks(tracks.begin() + std::min(first - 1, count), tracks.begin() + std::min(last, count)),
        .startingTrackNumber = first,
        .emptyMessage = "In diesem Trackbereich sind keine Dateien vorhanden.",
    };
    // Set afterwards because it counts the tracks that were really found, 3 of 10 in the first
    // example.
    selection.summary =
        formatted("Tracks %1–%2 · %3 von %4 vorhanden", first, last, selection.tracks.size(), count);
    if (count < last)
        selection.note =
            formatted(count == 1 ? "Der Bereich endet bei Track %1, der Ordner enthält aber nur %2 Track."
                                 : "Der Bereich endet bei Track %1, der Ordner enthält aber nur %2 Tracks.",
                      last, count);
    return selection;
}

} // namespace

CardTrackSelection trackRangeDescription(const BrumeloCard &card, const MusicFolder &folder)
{
    // What special means depends on the mode: a track number, the start of a range, or a number of
    // extra tracks.
    if (card.mode == PlaybackMode::single)
        return singleTrack(card.special, folder.tracks);
    if (isRangeMode(card.mode))
        return trackRange(card.special, card.special2, folder.tracks);
    if (card.mode == PlaybackMode::audiobookSingle) {
        return {
            .tracks = folder.tracks,
            .summary = formatted("Hörbuch einzeln · Zusatztracks: %1", card.special),
            .note = "Der genaue Start hängt vom auf dem Brumelo gespeicherten Hörbuch-Fortschritt ab.",
        };
    }
    return {.tracks = folder.tracks,
            .summary = formatted("%1 · alle Tracks dieses Ordners", displayName(card.mode))};
}

} // namespace brumelo
