#pragma once

#include "base/Json.h"

#include <QString>

#include <array>

namespace brumelo {

/// The tags of a track. An empty text means "not set".
struct TrackMetadata
{
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString trackNumber;
    QString discNumber;
    QString year;
    QString genre;
    QString acoustID;
    QString musicBrainzRecordingID;
    QString musicBrainzReleaseID;

    using Field = QString TrackMetadata::*;

    /// Throws a `JsonError` unless all eleven keys hold a text.
    static TrackMetadata fromJson(const Json &json);
    QJsonObject toJson() const;

    bool operator==(const TrackMetadata &) const = default;
};

} // namespace brumelo
