#pragma once

#include "base/Json.h"

namespace brumelo {

struct ArtistCredit
{
    /// As credited, or else the artist's own name.
    QString name;
    QString joinphrase;
};

/// One track of a medium.
struct MusicBrainzRecording
{
    /// Empty when the track names no recording.
    QString recordingID;
    QString title;
    std::optional<QString> number;
    std::optional<qint64> position;
    std::vector<ArtistCredit> artistCredit;
    /// Set by `MusicBrainzRelease::allTracks`.
    QString discNumber = "1";

    QString artistCreditText() const;

    /// Its number, else its position, else a dash.
    QString numberText() const;
};

struct Medium
{
    std::optional<qint64> position;
    std::optional<QString> number;
    std::vector<MusicBrainzRecording> tracks;
};

/// A search gives releases without their tracks and genres.
struct MusicBrainzRelease
{
    QString id;
    QString title;
    /// Empty when it is not known.
    QString date;
    std::vector<ArtistCredit> artistCredit;
    std::vector<Medium> media;
    QStringList genres;

    static MusicBrainzRelease fromJson(const Json &json);

    QString artistCreditText() const;
    QString genreText() const { return genres.join(", "); }
    std::vector<MusicBrainzRecording> allTracks() const;
};

QString yearOf(const QString &date);

/// `text`, followed by " · " and the year when the date has one.
QString withYear(const QString &text, const QString &date);

} // namespace brumelo
