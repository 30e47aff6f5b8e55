/*
 * Lets the user pair local files with the tracks of one release. Setting a release rebuilds one
 * row per file, whose picker offers the same list of tracks and starts on the suggested one;
 * reading the panel collects the picker values in the order in which the files came in. The values
 * are positions in the release's flattened track list, so they have a meaning only together with
 * the release that was set last.
 */
#include "identify/musicbrainz/MappingPanel.h"

#include "base/Text.h"
#include "identify/musicbrainz/ReleaseTags.h"
#include "widgets/Layout.h"
#include "widgets/controls/Label.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

namespace {

std::vector<Picker::Choice> choicesOf(const std::vector<MusicBrainzRecording> &tracks)
{
    // Not writing has the value -1, which is also what `suggestMappings` gives when it finds
    // nothing, so a file without a suggestion starts on this entry.
    std::vector<Picker::Choice> choices{{"Nicht schreiben", -1}};
    int index = 0;
    for (const MusicBrainzRecording &track : tracks) {
        const QString entry = formatted("%1.%2 · %3", track.discNumber, track.numberText(), track.title);
        const QString artist = track.artistCreditText();
        // The index runs on across discs: after ten tracks on disc 1, the first track of disc 2
        // gets 10.
        choices.push_back({artist.isEmpty() ? entry : entry + " — " + artist, index++});
    }
    return choices;
}

} // namespace

MappingPanel::MappingPanel()
    : m_summary(label()->elided()), m_rows(column({}, {.spacing = 6, .margins = sides(12, 8)}))
{
    setLayout(column(
        {
            headline("Treffer prüfen"),
            m_summary,
            caption(
                "Ordne jede Datei dem passenden Albumtrack zu. Die vorgeschlagenen Zuordnungen folgen der Dateinummer."),
            space(4),
            expanding(panel(column({scrolling(m_rows)}, {.margins = all(1)}))),
        },
        {.spacing = 4}));
}

void MappingPanel::setRelease(const MusicBrainzRelease &release, const MusicTracks &files)
{
    const auto tracks = release.allTracks();
    const QString year = release.date.isEmpty() ? QString() : " (" + yearOf(release.date) + ')';
    m_summary->setText(
        formatted(tracks.size() == 1 ? "%1 — %2%3 · %4 Albumtrack" : "%1 — %2%3 · %4 Albumtracks",
                  release.artistCreditText(), release.title, year, tracks.size()));

    clear(m_rows);
    // Emptied together with the rows, so that `mappings` gives one value for each file of this
    // call and none from an earlier one.
    m_pickers.clear();
    const auto choices = choicesOf(tracks);
    for (const MusicTrack &file : files) {
        const QString name = fileName(file.url) + " · " + displayTitle(file);
        Picker *picker = m_pickers.emplace_back(new Picker("Zuordnung", choices));
        picker->setAccessibleDescription(name);
        picker->setFixedWidth(350);
        picker->setValue(suggestMappings(file, tracks));
        append(m_rows, row({expanding(label(name)->elided()), picker}));
        append(m_rows, divider());
    }
    append(m_rows, stretch());
}

std::vector<int> MappingPanel::mappings() const
{
    std::vector<int> indices;
    for (const Picker *picker : m_pickers)
        indices.push_back(picker->value().toInt());
    return indices;
}

} // namespace brumelo
