/*
 * Holds one row per track, with the matches found for it and the IDs chosen among them, and turns
 * the chosen releases into tag edits. The lookup and the writing are coroutines that override the
 * private steps of MatchJob, while the selection methods address a row by its index.
 */
#pragma once

#include "identify/acoustid/AcoustIDService.h"
#include "identify/musicbrainz/MusicBrainzService.h"
#include "identify/tagging/MatchJob.h"

namespace brumelo {

struct AcoustIDTrackResult : TrackResult
{
    std::vector<AcoustIDMatch> matches;
    // An ID rather than a pointer, so a copied row does not point into the matches of the row it
    // came from.
    QString selectedReleaseID;

    /// Null when there is none.
    const AcoustIDMatch *selectedMatch() const;
    const AcoustIDRelease *selectedRelease() const;
};

class AcoustIDJob : public MatchJob
{
    Q_OBJECT

public:
    AcoustIDJob(LibraryModel &library, const MusicTracks &tracks, std::function<void()> onComplete,
                const QObject *sheet, AcoustIDService acoustID, MusicBrainzService musicBrainz);

    const std::vector<AcoustIDTrackResult> &rows() const { return m_rows; }
    bool canIdentify() const override { return m_hasClientKey && !m_rows.empty(); }
    bool hasSelection() const override;

    Task<> refreshKeyState();

    /// Also selects the match's first release.
    void selectMatch(std::size_t row, const QString &matchID);
    void selectRelease(std::size_t row, const QString &releaseID);

private:
    /// By release ID: the release, or why it could not be fetched.
    using FetchedReleases = std::map<QString, std::variant<MusicBrainzRelease, Error>>;

    Task<QString> identifyAll() override;
    Task<QString> writeSelectedMatches() override;
    Task<> identify(std::size_t row, QString clientKey);
    // The row is taken by value, so it stays valid across suspensions; `fetched` is a reference
    // and must outlive the task.
    Task<TagEdit> editFor(AcoustIDTrackResult row, FetchedReleases &fetched);
    void setStatus(std::size_t row, const QString &status);

    const AcoustIDService m_acoustID;
    const MusicBrainzService m_musicBrainz;
    std::vector<AcoustIDTrackResult> m_rows;
    bool m_hasClientKey = false;
};

} // namespace brumelo
