/*
 * Searches MusicBrainz for releases, loads the chosen one and writes its data into the files that
 * the user assigned to its tracks. The sheet shows either the result list or, once `m_release` has
 * a value, the mapping panel with its save button. `search` goes back to the first state through
 * `forgetRelease`, `loadRelease` leads to the second, and `saveMappings` turns the mappings into
 * tag edits. Each step changes the flags or `m_release` first and then calls `refresh`, which
 * derives the visible widgets from them.
 */
#include "identify/MusicBrainzTaggingView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "identify/musicbrainz/MappingPanel.h"
#include "identify/musicbrainz/ReleaseList.h"
#include "identify/musicbrainz/ReleaseTags.h"
#include "identify/tagging/SheetParts.h"
#include "identify/tagging/TagWriting.h"
#include "widgets/Form.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

// Prefers the first album artist found in any track to a track artist. If the first track has only
// the artist "A" and the second has the album artist "B", the result is "B". Without tracks it is
// empty.
QString artistOf(const MusicTracks &tracks)
{
    for (const MusicTrack &track : tracks) {
        if (!track.albumArtist.isEmpty())
            return track.albumArtist;
    }
    return tracks.empty() ? QString() : tracks.front().artist;
}

// `mappings` runs parallel to `files` and holds an index into the release's tracks, or a negative
// number for a file without a track. The mappings {1, -1, 0} give two edits: file 0 gets track 1,
// file 2 gets track 0. `mappings` must be at least as long as `files`.
std::vector<TagEdit> editsFor(const MusicTracks &files, const std::vector<int> &mappings,
                              const MusicBrainzRelease &release)
{
    const auto tracks = release.allTracks();
    std::vector<TagEdit> edits;
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (mappings[index] < 0)
            continue;
        // Holds copies of release and track, so the edit stays valid if the sheet forgets the
        // release while the write is running.
        const auto apply = [release, track = tracks[mappings[index]]](TrackMetadata &tags) {
            applyRelease(tags, release);
            applyTrack(tags, track, release);
        };
        edits.push_back({files[index], apply});
    }
    return edits;
}

} // namespace

// The query fields read `m_tracks`, not the parameter, which has been moved from by then. This
// relies on `m_tracks` being declared before them.
MusicBrainzTaggingView::MusicBrainzTaggingView(AppModel &app, MusicTracks tracks, Action onComplete,
                                               QWidget *parent, MusicBrainzService service)
    : Sheet("Musik mit MusicBrainz taggen", parent),
      m_app(app),
      m_tracks(std::move(tracks)),
      m_onComplete(std::move(onComplete)),
      m_service(std::move(service)),
      m_artistQuery(named(textField("Interpret", artistOf(m_tracks)), "artist")),
      m_albumQuery(named(textField("Album", m_tracks.empty() ? QString() : m_tracks.front().album), "album")),
      m_searchButton(button("Suchen", "magnifyingglass", [this] { search().detach(); })),
      m_progress(new ProgressRow),
      m_message(messageLine()),
      m_results(new ReleaseList),
      m_mappings(new MappingPanel),
      m_otherButton(button("Anderen Treffer suchen", [this] { forgetRelease(); })),
      m_saveButton(button({}, "tag", [this] { saveMappings().detach(); }))
{
    const QString subtitle =
        formatted("%1 ausgewählte %2 · Metadaten werden erst nach deiner Prüfung gespeichert",
                  m_tracks.size(), filesWord(m_tracks.size()));
    setContent(column(
                   {
                       sheetHeader(this, {caption(subtitle)}),
                       row({expanding(titledField(m_artistQuery)), expanding(titledField(m_albumQuery)),
                            m_searchButton},
                           {.spacing = 14}),
                       m_progress,
                       m_message,
                       expanding(box(column({m_results, m_mappings}))),
                       row({m_otherButton, stretch(), cancelButton(), prominent(m_saveButton)}),
                   },
                   {.spacing = 14}),
               QSize(860, 620));
    setMinimumSize(720, 520);
    m_artistQuery->setFocus();

    connect(m_results, &ReleaseList::chosen, this, [this](const QString &id) { loadRelease(id).detach(); });
    // Sets the first state, including the text of the save button, which is created without one.
    refresh();
    if (!m_artistQuery->text().isEmpty() || !m_albumQuery->text().isEmpty())
        search().detach();
}

Task<> MusicBrainzTaggingView::search()
{
    // Set before `forgetRelease`, whose `refresh` then shows the progress row and locks the search
    // button.
    m_isSearching = true;
    m_message->setTextOrHide({});
    forgetRelease();
    try {
        const auto releases = co_await m_service.searchReleases(m_artistQuery->text(), m_albumQuery->text());
        // A release that was still loading when the search began stays in front.
        if (!m_release)
            m_results->setReleases(releases);
        m_message->setTextOrHide(
            releases.empty() ? "Keine Veröffentlichungen gefunden. Verfeinere Interpret oder Album." : "");
    } catch (const std::exception &error) {
        // The former results were already removed when the search began, so after a failure the
        // list is empty and the message explains why.
        m_message->setTextOrHide(messageOf(error));
    }
    m_isSearching = false;
    refresh();
}

Task<> MusicBrainzTaggingView::loadRelease(QString id)
{
    // A release chosen before must not take the place of the one chosen last.
    const quint64 loading = ++m_releaseLoadings;
    m_isLoadingRelease = true;
    m_message->setTextOrHide({});
    refresh();
    try {
        MusicBrainzRelease release = co_await m_service.fetchRelease(id);
        // The newest call clears the loading flag, so an outdated one returns without touching it.
        // With numbers 1 and 2 in flight, only 2 may fill the panel.
        if (loading != m_releaseLoadings)
            co_return;
        m_release = std::move(release);
        // The mapping panel takes the place of the list, and `refresh` below makes it visible
        // because `m_release` is now set.
        m_results->setReleases({});
        m_mappings->setRelease(*m_release, m_tracks);
    } catch (const std::exception &error) {
        if (loading != m_releaseLoadings)
            co_return;
        // The results stay listed after a failure, so the same or another release can be chosen.
        m_message->setTextOrHide(messageOf(error));
    }
    m_isLoadingRelease = false;
    refresh();
}

// Writes only assigned files and leaves the sheet open afterwards, so the user can read the
// result, change the mappings and save again.
Task<> MusicBrainzTaggingView::saveMappings()
{
    if (!m_release)
        co_return;
    const std::vector<TagEdit> edits = editsFor(m_tracks, m_mappings->mappings(), *m_release);
    // Checked before the writing state is set, so this early return leaves no flag behind.
    if (edits.empty()) {
        m_message->setTextOrHide("Es ist keine Datei einem Albumtrack zugeordnet.");
        co_return;
    }

    m_isWriting = true;
    m_message->setTextOrHide("Speichere Metadaten…");
    refresh();
    const TagWriteResult result = co_await writeTags(m_app.library(), this, edits, m_onComplete);
    m_isWriting = false;
    m_message->setTextOrHide(result.message(
        formatted("Metadaten für %1 %2 gespeichert.", result.writtenCount, filesWord(result.writtenCount))));
    refresh();
}

// Empties the result list too, so the user starts again from the query fields. The mapping panel
// keeps its content and is only hidden by `refresh`.
void MusicBrainzTaggingView::forgetRelease()
{
    m_release.reset();
    m_results->setReleases({});
    refresh();
}

void MusicBrainzTaggingView::refresh()
{
    m_searchButton->setEnabled(!m_isSearching && !m_isWriting);
    // One row serves both activities. If a search and a release are in progress together, the
    // search text wins.
    m_progress->setVisible(m_isSearching || m_isLoadingRelease);
    m_progress->setText(m_isSearching ? "Suche in MusicBrainz…" : "Albumdaten werden geladen…");
    m_mappings->setVisible(m_release.has_value());
    m_otherButton->setVisible(m_release.has_value());
    m_saveButton->setVisible(m_release.has_value());
    m_saveButton->setEnabled(!m_isWriting);
    m_saveButton->setText(m_isWriting ? "Speichere Metadaten…" : "Zuordnungen speichern");
}

} // namespace brumelo
