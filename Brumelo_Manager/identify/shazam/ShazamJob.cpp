/*
 * Identifies files with Shazam one after another and writes the matches that are selected into
 * their tags. Each row carries its file, status, matches and the ID of the chosen match, and
 * `rowChanged` announces its changes. Writing turns the rows that have a choice into edits for the
 * base class and puts each outcome back into the row it came from.
 */
#include "identify/shazam/ShazamJob.h"

#include "base/Text.h"

namespace brumelo {

namespace {

void applyMatch(const ShazamMusicMatch &match, TrackMetadata &tags)
{
    // The title needs no test, since `ShazamMusicMatch::from` drops items without one. An empty
    // artist or genre leaves the existing tag alone.
    tags.title = match.title;
    if (!match.artist.isEmpty())
        tags.artist = match.artist;
    if (!match.genre.isEmpty())
        tags.genre = match.genre;
}

} // namespace

const ShazamMusicMatch *ShazamTrackResult::selectedMatch() const
{
    const auto found = std::ranges::find(matches, selectedMatchID, &ShazamMusicMatch::id);
    // The pointer leads into `matches` and is valid only until that list changes. An empty
    // selection means no choice, even if a match should have an empty ID itself.
    return found == matches.end() || selectedMatchID.isEmpty() ? nullptr : &*found;
}

ShazamJob::ShazamJob(LibraryModel &library, const MusicTracks &tracks, std::function<void()> onComplete,
                     const QObject *sheet, std::shared_ptr<ShazamCatalog> catalog)
    : MatchJob(library, std::move(onComplete), sheet), m_catalog(std::move(catalog))
{
    for (const MusicTrack &track : tracks)
        m_rows.emplace_back().track = track;
}

bool ShazamJob::hasSelection() const
{
    return std::ranges::any_of(m_rows, &ShazamTrackResult::selectedMatch);
}

void ShazamJob::selectMatch(std::size_t row, const QString &matchID)
{
    m_rows[row].selectedMatchID = matchID;
    emit rowChanged(row);
}

Task<QString> ShazamJob::identifyAll()
{
    int matchedCount = 0;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        setProgressText(formatted("Erkenne Datei %1 von %2…", row + 1, m_rows.size()));
        co_await identify(row);
        matchedCount += m_rows[row].matches.empty() ? 0 : 1;
    }
    co_return formatted(
        m_rows.size() == 1
            ? "Shazam hat Treffer für %1 von %2 Datei geliefert. Prüfe die Zuordnung und wähle, was geschrieben werden soll."
            : "Shazam hat Treffer für %1 von %2 Dateien geliefert. Prüfe die Zuordnung und wähle, was geschrieben werden soll.",
        matchedCount, m_rows.size());
}

Task<> ShazamJob::identify(std::size_t row)
{
    // The reference is used across the `co_await`. It stays valid because `m_rows` is filled in
    // the constructor and does not grow afterwards.
    ShazamTrackResult &result = m_rows[row];
    result.status = "Audiosignatur wird mit Shazam abgeglichen…";
    result.matches.clear();
    // Comes after the status and the cleared matches, since its signal makes all three changes
    // known at once.
    selectMatch(row, {});
    try {
        // The background work gets its own copy of the path and a share of the catalog, so it
        // touches no member of the job.
        result.matches = co_await inBackground([url = result.track.url, catalog = m_catalog] {
            return ShazamKitService::identify(url, *catalog);
        });
        result.status = result.matches.empty() ? "Kein Shazam-Treffer" : matchesStatus(result.matches.size());
    } catch (const std::exception &error) {
        // Caught for each file, so that one failure ends up in its row and `identifyAll` goes on
        // with the next.
        result.status = "Fehler: " + messageOf(error);
    }
    // Preselects the first match; without matches the selection stays empty and the row is not
    // written.
    selectMatch(row, result.matches.empty() ? QString() : result.matches.front().id);
}

Task<QString> ShazamJob::writeSelectedMatches()
{
    std::vector<TagEdit> edits;
    std::vector<std::size_t> editedRows;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (const ShazamMusicMatch *match = m_rows[row].selectedMatch()) {
            // `std::bind_front` stores a copy of the match, so the edit does not depend on the
            // row's list while the writing is under way.
            edits.push_back({m_rows[row].track, std::bind_front(applyMatch, *match)});
            // Leads from an edit back to its row: with choices in rows 0 and 2, edit 1 belongs to
            // row 2.
            editedRows.push_back(row);
        }
    }

    const TagWriteResult result = co_await write(
        edits, [&](std::size_t index) { setProgressText(writingText(editedRows[index], m_rows.size())); });
    for (std::size_t index = 0; index < editedRows.size(); ++index) {
        // A failure of the whole write applies to every edited row, and the errors of single edits
        // are read only when there is none.
        const auto error = result.failure ? result.failure : result.errors[index];
        m_rows[editedRows[index]].status =
            error ? "Fehler beim Speichern: " + *error : "Metadaten gespeichert";
        emit rowChanged(editedRows[index]);
    }
    co_return savedMessage(result);
}

} // namespace brumelo
