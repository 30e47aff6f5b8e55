/*
 * Presents one file's result as a card with its name, status, a picker for the match and a row for
 * details. The constructor builds the frame, and `showResult` fills it anew each time it is
 * called.
 */
#include "identify/tagging/MatchCard.h"

#include "widgets/controls/Label.h"

namespace brumelo {

// `m_choice` takes in `m_picker`, and `m_details` takes in `m_detailsRow`. Members are initialised
// in the order of their declaration, so the class must declare the inner ones first.
MatchCard::MatchCard(const QString &pickerTitle, int pickerWidth)
    : Panel(column({}, {.margins = sides(14, 10)})),
      m_name(headline({})->elided(Qt::ElideMiddle)),
      m_status(named(caption()->selectable(), "status")),
      m_picker(named(new Picker(pickerTitle), "match")),
      m_choice(box(row({label(pickerTitle, TextStyle::body, Tone::secondary), expanding(m_picker)}))),
      m_detailsRow(row({})),
      m_details(box(m_detailsRow))
{
    m_choice->setFixedWidth(pickerWidth);
    layout()->addWidget(
        box(row({expanding(column({m_name, m_status}, {.spacing = 2})), m_choice}, {.spacing = 12})));
    layout()->addWidget(m_details);
}

void MatchCard::showResult(const TrackResult &result, std::vector<Picker::Choice> matches, bool showsDetails)
{
    m_name->setText(fileName(result.track.url));
    m_status->setText(result.status);
    // The wording decides the colour, so the status of a failure has to begin with "Fehler", as
    // those of `ShazamJob` do.
    m_status->setTone(result.status.startsWith("Fehler") ? Tone::danger : Tone::secondary);
    // Decided before the entry for not tagging is added, since the list is never empty after that.
    m_choice->setVisible(!matches.empty());
    matches.insert(matches.begin(), {"Nicht taggen", QString("")});
    m_picker->setChoices(matches);
    // Set after the choices, so that the selected match is already among them.
    m_picker->setValue(result.selectedMatchID);
    m_picker->setAccessibleDescription(m_name->text());
    m_details->setVisible(showsDetails);
}

QString MatchCard::artistOrUnknown(const QString &artist)
{
    return artist.isEmpty() ? "Unbekannter Interpret" : artist;
}

} // namespace brumelo
