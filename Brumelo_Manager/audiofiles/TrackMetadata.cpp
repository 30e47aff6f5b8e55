/*
 * Converts a track's tags to JSON and back through one table of keys and members, so that both
 * directions agree.
 */
#include "audiofiles/TrackMetadata.h"

namespace brumelo {

namespace {

// A field that is not listed here is silently lost on the way through JSON.
constexpr std::pair<const char *, TrackMetadata::Field> fields[] = {
    {"title", &TrackMetadata::title},
    {"artist", &TrackMetadata::artist},
    {"album", &TrackMetadata::album},
    {"albumArtist", &TrackMetadata::albumArtist},
    {"trackNumber", &TrackMetadata::trackNumber},
    {"discNumber", &TrackMetadata::discNumber},
    {"year", &TrackMetadata::year},
    {"genre", &TrackMetadata::genre},
    {"acoustID", &TrackMetadata::acoustID},
    {"musicBrainzRecordingID", &TrackMetadata::musicBrainzRecordingID},
    {"musicBrainzReleaseID", &TrackMetadata::musicBrainzReleaseID},
};

} // namespace

TrackMetadata TrackMetadata::fromJson(const Json &json)
{
    TrackMetadata metadata;
    for (const auto &[key, field] : fields)
        metadata.*field = json[key].text();
    return metadata;
}

QJsonObject TrackMetadata::toJson() const
{
    QJsonObject json;
    // Empty fields are written too, since `fromJson` does not accept a missing key.
    for (const auto &[key, field] : fields)
        json.insert(key, this->*field);
    return json;
}

} // namespace brumelo
