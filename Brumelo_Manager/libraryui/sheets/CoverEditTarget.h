#pragma once

#include "library/LibraryRecords.h"

namespace brumelo {

/// The tracks that get a cover, and what the search for it starts with.
struct CoverEditTarget
{
    MusicTracks tracks;
    QString title;
    QString artist;
    QString album;
    QString releaseID;
};

CoverEditTarget makeFolderCoverTarget(const MusicFolder &folder);
CoverEditTarget makeCollectionCoverTarget(const UnassignedMusicFolder &collection);
CoverEditTarget makeTrackCoverTarget(const MusicTrack &track);

} // namespace brumelo
