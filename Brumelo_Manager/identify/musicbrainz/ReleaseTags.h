#pragma once

#include "identify/musicbrainz/MusicBrainzRelease.h"
#include "library/LibraryRecords.h"

namespace brumelo {

/// The index of the release track that has the file's track and disc number, else of the one at that
/// place in the whole release, else -1.
int suggestMappings(const MusicTrack &file, const std::vector<MusicBrainzRecording> &allTracks);

/// Sets album, album artist, year, genre and release ID, also to empty texts.
void applyRelease(TrackMetadata &tags, const MusicBrainzRelease &release);

/// Sets title, artist, track and disc number, and recording ID.
void applyTrack(TrackMetadata &tags, const MusicBrainzRecording &track, const MusicBrainzRelease &release);

} // namespace brumelo
