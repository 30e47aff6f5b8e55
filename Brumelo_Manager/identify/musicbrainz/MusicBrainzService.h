#pragma once

#include "base/Task.h"
#include "identify/musicbrainz/MusicBrainzRelease.h"

#include <QUrl>

namespace brumelo {

/// Both requests throw an `HttpError`, or a `JsonError` for an answer that is not what was asked for.
class MusicBrainzService
{
public:
    explicit MusicBrainzService(QUrl base = QUrl("https://musicbrainz.org")) : m_base(std::move(base)) {}

    /// With its tracks, artist credits and genres.
    Task<MusicBrainzRelease> fetchRelease(QString releaseID) const;

    /// At most 15. An empty text does not narrow the search.
    Task<std::vector<MusicBrainzRelease>> searchReleases(QString artist, QString album) const;

private:
    QUrl m_base;
};

} // namespace brumelo
