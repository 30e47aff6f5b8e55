#pragma once

#include "cards/BrumeloCard.h"
#include "library/LibraryRecords.h"

namespace brumelo {

/// The tracks of a folder that a card plays.
struct CardTrackSelection
{
    MusicTracks tracks;
    /// The number of the first of `tracks`.
    int startingTrackNumber = 1;
    QString summary;
    /// A warning or remark; empty when there is none.
    QString note;
    /// Stands in for the list when `tracks` is empty.
    QString emptyMessage = "Dieser Ordner enthält keine indizierten Audiodateien.";
};

CardTrackSelection trackRangeDescription(const BrumeloCard &card, const MusicFolder &folder);

} // namespace brumelo
