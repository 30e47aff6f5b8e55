#pragma once

#include "audiofiles/TrackMetadata.h"

namespace brumelo::id3 {

struct ManagedField
{
    const char *name;
    TrackMetadata::Field field;
};

/// By frame id. The year has two, since players know either the one or the other.
inline constexpr ManagedField managedTextFrames[] = {
    {"TIT2", &TrackMetadata::title},       {"TPE1", &TrackMetadata::artist},
    {"TALB", &TrackMetadata::album},       {"TPE2", &TrackMetadata::albumArtist},
    {"TRCK", &TrackMetadata::trackNumber}, {"TPOS", &TrackMetadata::discNumber},
    {"TDRC", &TrackMetadata::year},        {"TYER", &TrackMetadata::year},
    {"TCON", &TrackMetadata::genre},
};

/// By the description of a TXXX frame.
inline constexpr ManagedField managedDescriptions[] = {
    {"Acoustid Id", &TrackMetadata::acoustID},
    {"MusicBrainz Recording Id", &TrackMetadata::musicBrainzRecordingID},
    {"MusicBrainz Album Id", &TrackMetadata::musicBrainzReleaseID},
};

/// Null for what is not ours to manage.
TrackMetadata::Field fieldOfTextFrame(const QByteArray &id);
TrackMetadata::Field fieldOfDescription(const QString &description);

/// The id that a frame has in ID3v2.3; empty for an ID3v2.2 frame without a partner.
QByteArray v23ID(const QByteArray &id);

/// Turns "17" and "(17)" into "Rock", and leaves a name as it is.
QString mappedGenre(const QString &value);

} // namespace brumelo::id3
