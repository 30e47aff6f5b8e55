/*
 * Shows the numbers special and special2 under the names and limits that the current mode gives
 * them. Several controls are bound to the same field, so refresh has to leave at most one of them
 * visible for each; a change in one reaches the others through the draft. In a range mode the
 * folder's track list decides between pickers and steppers.
 */
#include "cardui/content/ModeValueRows.h"

#include "base/Text.h"
#include "cardui/actions/CardTrackSelection.h"
#include "cardui/content/DraftControls.h"
#include "widgets/controls/Label.h"

namespace brumelo {

using Values = CardDraft::Values;

namespace {

QString albumOf(const MusicTrack &track)
{
    return track.album.isEmpty() ? "Album unbekannt" : track.album;
}

QString helpText(const MusicTrack &track)
{
    QStringList pieces{displayTitle(track), track.artist, albumOf(track)};
    // A null QString equals an empty one, so this drops a blank artist, which would otherwise
    // leave two dashes in a row.
    pieces.removeAll(QString());
    return pieces.join(" — ");
}

} // namespace

ModeValueRows::ModeValueRows(CardDraft &draft)
    : m_draft(draft),
      m_specialStepper(draftStepper(draft, &Values::special, "special")),
      m_endStepper(draftStepper(draft, &Values::special2, "special2")),
      m_startTrack(draftPicker(draft, &Values::special, "Starttrack")),
      m_endTrack(draftPicker(draft, &Values::special2, "Endtrack")),
      m_startTrackRow(pickerRow(m_startTrack)),
      m_endTrackRow(
          box(column({pickerRow(m_endTrack), caption("Der Endtrack wird eingeschlossen.")}, {.spacing = 2}))),
      m_questionsRow(pickerRow(
          draftPicker(draft, &Values::special, "Fragen", {{"Alle", 0}, {"2 Fragen", 2}, {"4 Fragen", 4}}))),
      m_answersRow(
          pickerRow(draftPicker(draft, &Values::special2, "Antworten pro Frage", {{"2", 0}, {"3", 1}})))
{
}

LayoutItems ModeValueRows::rows() const
{
    return {m_startTrackRow, m_specialStepper, m_questionsRow, m_answersRow, m_endTrackRow, m_endStepper};
}

void ModeValueRows::refresh()
{
    const Values &values = m_draft.values();
    const bool isPlayback = !m_draft.isModifierCard();
    const bool isQuiz = isPlayback && values.mode == PlaybackMode::quiz;
    const bool isRange = isPlayback && isRangeMode(values.mode);
    const bool picksTracks = isRange && m_draft.trackCount() > 0;
    // In another mode special can be 0, as with "Alle" for a quiz. Track numbers start at 1, and
    // offerTracks would turn 0 into an offset of -1.
    const int firstEndTrack = std::max(values.special, 1);

    m_specialStepper->setVisible(isPlayback && usesSpecial(values.mode) && !isQuiz && !picksTracks);
    m_specialStepper->setTitle(specialLabel());
    if (values.mode == PlaybackMode::audiobookSingle)
        m_specialStepper->setRange(0, 29);
    else
        m_specialStepper->setRange(1, CardDraft::lastTrackNumber);

    m_endStepper->setVisible(isRange && !picksTracks);
    m_endStepper->setTitle(formatted("Endtrack: %1", values.special2));
    m_endStepper->setRange(firstEndTrack, CardDraft::lastTrackNumber);

    m_questionsRow->setVisible(isQuiz);
    m_answersRow->setVisible(isQuiz);
    m_startTrackRow->setVisible(picksTracks);
    m_endTrackRow->setVisible(picksTracks);
    if (picksTracks) {
        offerTracks(m_startTrack, 1, values.special);
        // With 12 tracks and special at 5, the end can be 5 to 12. With special at 20 the start of
        // the list is pulled back to 12, so one entry remains and subspan stays within the tracks.
        offerTracks(m_endTrack, std::min(firstEndTrack, m_draft.trackCount()), values.special2);
    }
}

QString ModeValueRows::specialLabel() const
{
    const Values &values = m_draft.values();
    return formatted(values.mode == PlaybackMode::single            ? "Tracknummer: %1"
                     : values.mode == PlaybackMode::audiobookSingle ? "Zusatztracks: %1"
                                                                    : "Starttrack: %1",
                     values.special);
}

void ModeValueRows::offerTracks(Picker *picker, int first, int selected) const
{
    // Called only with trackCount() above 0, so there is a folder to read. With 12 tracks and
    // first at 5, subspan(4) leaves 8 tracks, numbered 5 to 12.
    const auto tracks =
        std::span(m_draft.libraryFolder()->tracks).first(m_draft.trackCount()).subspan(first - 1);
    std::vector<Picker::Choice> choices;
    for (int number = first; const MusicTrack &track : tracks) {
        choices.push_back(
            {formatted("%1 · %2 — %3", zeroPadded(number, 3), displayTitle(track), albumOf(track)), number});
        ++number;
    }
    picker->setChoices(choices);
    picker->setValue(selected);
    // The tooltips belong to entries, so they come after setChoices. Entry 0 is the track numbered
    // first, hence a separate index.
    for (int index = 0; const MusicTrack &track : tracks)
        picker->setItemData(index++, plainToolTip(helpText(track)), Qt::ToolTipRole);
}

} // namespace brumelo
