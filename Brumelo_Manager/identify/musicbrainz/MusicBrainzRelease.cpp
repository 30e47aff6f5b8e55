/*
 * Turns the JSON of a MusicBrainz release into plain values and derives texts from them. Reading
 * descends from the release to its media, their tracks and the credits; fields that may be absent
 * become empty texts, lists or optionals, while titles and the release ID are read without such a
 * fallback. The tracks get their disc number only when the media are flattened into one list.
 */
#include "identify/musicbrainz/MusicBrainzRelease.h"

#include "base/Text.h"

namespace brumelo {

namespace {

QString textOrEmpty(const Json &json)
{
    return json.isAbsent() ? QString() : json.text();
}

template <typename T>
std::vector<T> listOrEmpty(const Json &json, T (*read)(const Json &))
{
    return json.isAbsent() ? std::vector<T>() : json.list(read);
}

ArtistCredit readCredit(const Json &json)
{
    // The artist object is tested before its name is looked up, because a credit may come without
    // one.
    const QString ownName = json["artist"].isAbsent() ? QString() : textOrEmpty(json["artist"]["name"]);
    return {json["name"].optional(&Json::text).value_or(ownName), textOrEmpty(json["joinphrase"])};
}

MusicBrainzRecording readTrack(const Json &json)
{
    return {
        .recordingID = json["recording"].isAbsent() ? QString() : textOrEmpty(json["recording"]["id"]),
        .title = json["title"].text(),
        .number = json["number"].optional(&Json::text),
        .position = json["position"].optional(&Json::integer),
        .artistCredit = listOrEmpty(json["artist-credit"], readCredit),
    };
}

Medium readMedium(const Json &json)
{
    return {json["position"].optional(&Json::integer), json["number"].optional(&Json::text),
            listOrEmpty(json["tracks"], readTrack)};
}

QString readGenre(const Json &json)
{
    return json["name"].text();
}

QString creditText(const std::vector<ArtistCredit> &credits)
{
    QString text;
    // The joinphrase brings its own spaces, so "A" with " feat. " followed by "B" gives "A feat.
    // B".
    for (const ArtistCredit &credit : credits)
        text += credit.name + credit.joinphrase;
    return text;
}

} // namespace

QString MusicBrainzRecording::artistCreditText() const
{
    return creditText(artistCredit);
}

QString MusicBrainzRecording::numberText() const
{
    // The number is free text, such as "A1" on a vinyl side, and is passed on as it is. Callers
    // that calculate with it have to parse it.
    return number.value_or(position ? QString::number(*position) : "—");
}

MusicBrainzRelease MusicBrainzRelease::fromJson(const Json &json)
{
    MusicBrainzRelease release{
        .id = json["id"].text(),
        .title = json["title"].text(),
        .date = textOrEmpty(json["date"]),
        .artistCredit = listOrEmpty(json["artist-credit"], readCredit),
        .media = listOrEmpty(json["media"], readMedium),
    };
    for (const QString &genre : listOrEmpty(json["genres"], readGenre))
        release.genres << genre;
    return release;
}

QString MusicBrainzRelease::artistCreditText() const
{
    return creditText(artistCredit);
}

std::vector<MusicBrainzRecording> MusicBrainzRelease::allTracks() const
{
    std::vector<MusicBrainzRecording> tracks;
    for (const Medium &medium : media) {
        // The position goes before the number, and a medium that has neither counts as disc 1.
        const QString disc =
            medium.position ? QString::number(*medium.position) : medium.number.value_or("1");
        // The disc is set on the copy just appended, so the tracks inside `media` keep their
        // default. The order of media and tracks is kept, since indices into this list are what
        // the mappings consist of.
        for (const MusicBrainzRecording &track : medium.tracks)
            tracks.emplace_back(track).discNumber = disc;
    }
    return tracks;
}

QString yearOf(const QString &date)
{
    // Relies on the date beginning with the year: "1997-05-21" and "1997" both give "1997".
    return firstCharacters(date, 4);
}

QString withYear(const QString &text, const QString &date)
{
    return date.isEmpty() ? text : text + " · " + yearOf(date);
}

} // namespace brumelo
