/*
 * Looks up every track's fingerprint, keeps matches and selection per row, and writes the selected
 * ones into the tags. `identifyAll` fills the rows one by one and preselects the first match and
 * its first release; the user can change both through `selectMatch` and `selectRelease`.
 * `writeSelectedMatches` builds an edit for each row with a selection, loads chosen releases from
 * MusicBrainz on the way and then writes all edits together. Changes to a row's status or
 * selection are announced with `rowChanged`.
 */
#include "identify/acoustid/AcoustIDJob.h"

#include "base/Text.h"
#include "identify/acoustid/AcoustIDSettingsStore.h"
#include "identify/musicbrainz/ReleaseTags.h"

namespace brumelo {

namespace {

// Sets what AcoustID alone knows. The old release ID is removed because it may belong to another
// recording; `applyFetched` runs afterwards if a release was loaded.
void applyMatch(TrackMetadata &tags, const AcoustIDMatch &match)
{
    tags.title = match.title;
    tags.artist = match.artist;
    tags.acoustID = match.acoustID;
    tags.musicBrainzRecordingID = match.recordingID;
    tags.musicBrainzReleaseID.clear();
}

/// What MusicBrainz leaves empty is filled from what AcoustID said.
void applyFetched(TrackMetadata &tags, const AcoustIDTrackResult &row, const MusicBrainzRelease &release)
{
    // Needs a selected match and a selected release. `editFor` ensures both, as it loads a release
    // only for a row that has one.
    const AcoustIDMatch &match = *row.selectedMatch();
    applyRelease(tags, release);
    const auto tracks = release.allTracks();
    // If the recording occurs more than once on the release, the first occurrence counts. The
    // check for an empty ID keeps a match without one from pairing with a track that also lacks
    // it.
    const auto track = std::ranges::find(tracks, match.recordingID, &MusicBrainzRecording::recordingID);
    if (track != tracks.end() && !match.recordingID.isEmpty())
        applyTrack(tags, *track, release);

    if (tags.artist.isEmpty())
        tags.artist = match.artist;
    if (tags.albumArtist.isEmpty())
        tags.albumArtist = row.selectedRelease()->artistText();
    if (tags.year.isEmpty())
        tags.year = yearOf(row.selectedRelease()->date);
}

} // namespace

// Selections are stored as IDs and resolved on each call, so an ID that the current matches do not
// contain simply counts as no selection. The pointer is valid only until `matches` changes.
const AcoustIDMatch *AcoustIDTrackResult::selectedMatch() const
{
    const auto found = std::ranges::find(matches, selectedMatchID, &AcoustIDMatch::id);
    return found == matches.end() ? nullptr : &*found;
}

const AcoustIDRelease *AcoustIDTrackResult::selectedRelease() const
{
    const AcoustIDMatch *match = selectedMatch();
    if (!match)
        return nullptr;
    const auto found = std::ranges::find(match->releases, selectedReleaseID, &AcoustIDRelease::id);
    return found == match->releases.end() ? nullptr : &*found;
}

AcoustIDJob::AcoustIDJob(LibraryModel &library, const MusicTracks &tracks, std::function<void()> onComplete,
                         const QObject *sheet, AcoustIDService acoustID, MusicBrainzService musicBrainz)
    : MatchJob(library, std::move(onComplete), sheet),
      m_acoustID(std::move(acoustID)),
      m_musicBrainz(std::move(musicBrainz))
{
    // Rows follow the order of the tracks, and the cards address them by this index.
    for (const MusicTrack &track : tracks)
        m_rows.emplace_back().track = track;
}

bool AcoustIDJob::hasSelection() const
{
    return std::ranges::any_of(m_rows, &AcoustIDTrackResult::selectedMatch);
}

// Only informs the user ahead of time; `identifyAll` reads the key again, since it may have been
// changed in the settings meanwhile.
Task<> AcoustIDJob::refreshKeyState()
{
    try {
        m_hasClientKey = (co_await AcoustIDSettingsStore::loadClientKey()).has_value();
        setMessage(
            m_hasClientKey
                ? ""
                : "Trage einen AcoustID-Anwendungsschlüssel in den Einstellungen ein, bevor du die Suche startest.");
    } catch (const std::exception &error) {
        setMessage(messageOf(error));
    }
}

// Also resets the release to the first one of the new match, because the former release ID belongs
// to the former match. `selectRelease` announces both changes with one signal.
void AcoustIDJob::selectMatch(std::size_t row, const QString &matchID)
{
    m_rows[row].selectedMatchID = matchID;
    const AcoustIDMatch *match = m_rows[row].selectedMatch();
    selectRelease(row, match && !match->releases.empty() ? match->releases.front().id : QString());
}

void AcoustIDJob::selectRelease(std::size_t row, const QString &releaseID)
{
    m_rows[row].selectedReleaseID = releaseID;
    emit rowChanged(row);
}

Task<QString> AcoustIDJob::identifyAll()
{
    std::optional<QString> clientKey;
    // Cleared first, so that a failed read or a missing key leaves it false.
    m_hasClientKey = false;
    try {
        clientKey = co_await AcoustIDSettingsStore::loadClientKey();
    } catch (const std::exception &error) {
        co_return messageOf(error);
    }
    if (!clientKey)
        co_return "Trage einen AcoustID-Anwendungsschlüssel in den Einstellungen ein.";
    m_hasClientKey = true;

    int matchedCount = 0;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        setProgressText(formatted("Analysiere Datei %1 von %2…", row + 1, m_rows.size()));
        // Files are handled one after another. `identify` turns a failure into the row's status,
        // so one bad file does not stop the rest.
        co_await identify(row, *clientKey);
        matchedCount += m_rows[row].matches.empty() ? 0 : 1;
    }
    co_return formatted(
        m_rows.size() == 1
            ? "Suche abgeschlossen: Treffer für %1 von %2 Datei. Prüfe die Zuordnung und wähle, was geschrieben werden soll."
            : "Suche abgeschlossen: Treffer für %1 von %2 Dateien. Prüfe die Zuordnung und wähle, was geschrieben werden soll.",
        matchedCount, m_rows.size());
}

Task<> AcoustIDJob::identify(std::size_t row, QString clientKey)
{
    // The reference is used across the lookup, so no rows may be added or removed while it runs.
    std::vector<AcoustIDMatch> &matches = m_rows[row].matches;
    setStatus(row, "Fingerabdruck und Datenbanksuche laufen…");
    try {
        matches = co_await m_acoustID.lookup(m_rows[row].track.url, clientKey);
        selectMatch(row, matches.empty() ? QString() : matches.front().id());
        setStatus(row, matches.empty() ? "Kein AcoustID-Treffer" : matchesStatus(matches.size()));
    } catch (const std::exception &error) {
        // Results of an earlier run go too. The old selected ID can then no longer be resolved,
        // and the row is left out of writing.
        matches.clear();
        setStatus(row, "Fehler: " + messageOf(error));
    }
}

Task<QString> AcoustIDJob::writeSelectedMatches()
{
    const QString failurePrefix = "Fehler beim Schreiben: ";
    // Lives for one run, so releases that failed to load are requested again on the next attempt.
    FetchedReleases fetched;
    std::vector<TagEdit> edits;
    std::vector<std::size_t> editedRows;
    QStringList failedNames;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].selectedMatch())
            continue;
        setProgressText(writingText(row, m_rows.size()));
        try {
            // Both lists grow only if `editFor` succeeds, which keeps them parallel. A failed row
            // is reported here and the others are still written.
            edits.push_back(co_await editFor(m_rows[row], fetched));
            editedRows.push_back(row);
        } catch (const std::exception &error) {
            setStatus(row, failurePrefix + messageOf(error));
            failedNames << fileName(m_rows[row].track.url);
        }
    }

    const TagWriteResult result = co_await write(edits);
    for (std::size_t index = 0; index < editedRows.size(); ++index) {
        // Errors are numbered by edit, not by row. If row 1 of three failed earlier, `editedRows`
        // is {0, 2} and error 1 belongs to row 2.
        const auto &error = result.errors[index];
        setStatus(editedRows[index], error ? failurePrefix + *error : "Metadaten gespeichert");
    }
    co_return savedMessage(result, failedNames);
}

// Works on a copy of the row, so a selection changed while the release loads does not affect this
// edit. The row must have a selected match.
Task<TagEdit> AcoustIDJob::editFor(AcoustIDTrackResult row, FetchedReleases &fetched)
{
    std::optional<MusicBrainzRelease> release;
    if (row.selectedRelease()) {
        const QString &id = row.selectedReleaseID;
        try {
            // Tracks of one album often share a release, which is then requested only once per
            // run.
            if (!fetched.contains(id))
                fetched.emplace(id, co_await m_musicBrainz.fetchRelease(id));
        } catch (const std::exception &error) {
            // The failure is remembered as well, so further rows with this release fail at once
            // without another request.
            fetched.emplace(id, Error(messageOf(error)));
        }
        // Thrown again for each row concerned, so that `writeSelectedMatches` marks it as failed
        // instead of writing it without album data.
        if (const auto *error = std::get_if<Error>(&fetched.at(id)))
            throw *error;
        release = std::get<MusicBrainzRelease>(fetched.at(id));
    }
    // The AcoustID values come first, as the release data may then replace them and fill the gaps.
    const auto apply = [row, release](TrackMetadata &tags) {
        applyMatch(tags, *row.selectedMatch());
        if (release)
            applyFetched(tags, row, *release);
    };
    co_return TagEdit{row.track, apply};
}

void AcoustIDJob::setStatus(std::size_t row, const QString &status)
{
    m_rows[row].status = status;
    emit rowChanged(row);
}

} // namespace brumelo
