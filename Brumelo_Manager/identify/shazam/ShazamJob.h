#pragma once

#include "identify/shazam/ShazamKitService.h"
#include "identify/tagging/MatchJob.h"

namespace brumelo {

struct ShazamTrackResult : TrackResult
{
    std::vector<ShazamMusicMatch> matches;

    /// Null when there is none.
    const ShazamMusicMatch *selectedMatch() const;
};

class ShazamJob : public MatchJob
{
    Q_OBJECT

public:
    ShazamJob(LibraryModel &library, const MusicTracks &tracks, std::function<void()> onComplete,
              const QObject *sheet, std::shared_ptr<ShazamCatalog> catalog);

    const std::vector<ShazamTrackResult> &rows() const { return m_rows; }
    /// Not where the catalog cannot be reached, since every file would be decoded only to fail.
    bool canIdentify() const override { return !m_rows.empty() && m_catalog->unavailability().isEmpty(); }
    bool hasSelection() const override;

    void selectMatch(std::size_t row, const QString &matchID);

private:
    Task<QString> identifyAll() override;
    Task<QString> writeSelectedMatches() override;
    Task<> identify(std::size_t row);

    const std::shared_ptr<ShazamCatalog> m_catalog;
    std::vector<ShazamTrackResult> m_rows;
};

} // namespace brumelo
