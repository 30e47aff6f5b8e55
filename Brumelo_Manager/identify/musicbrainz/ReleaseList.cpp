/*
 * Shows releases as a column of buttons and reports the ID of the one that is pressed. Each new
 * set replaces all rows, and the widget shows or hides itself depending on whether there is
 * anything to choose.
 */
#include "identify/musicbrainz/ReleaseList.h"

#include "widgets/Layout.h"
#include "widgets/controls/ContentButton.h"
#include "widgets/controls/Label.h"

namespace brumelo {

ReleaseList::ReleaseList() : m_rows(column({}, {.spacing = 0, .margins = all(4)}))
{
    setLayout(column({
        headline("Wähle die passende Veröffentlichung:"),
        expanding(panel(column({scrolling(m_rows)}, {.margins = all(1)}))),
    }));
    hide();
}

void ReleaseList::setReleases(const std::vector<MusicBrainzRelease> &releases)
{
    clear(m_rows);
    for (const MusicBrainzRelease &release : releases) {
        const QString detail = withYear(release.artistCreditText(), release.date);
        auto *texts = column({label(release.title)->weight(QFont::Medium)->elided(),
                              label(detail, TextStyle::caption, Tone::secondary)->elided()},
                             {.spacing = 2});
        auto *face = row({expanding(texts), new SymbolView("chevron.right", Tone::tertiary, 12)},
                         {.margins = sides(10, 6)});
        // The ID is captured as a copy, because the releases belong to the caller and may be gone
        // when the button is pressed.
        auto *entry = new ContentButton(release.title, face, ContentButton::plain,
                                        [this, id = release.id] { emit chosen(id); });
        // Several releases often share a title, so the button's name alone would not tell them
        // apart without artist and year.
        entry->setAccessibleDescription(detail);
        append(m_rows, fullWidth(entry));
    }
    append(m_rows, stretch());
    setVisible(!releases.empty());
}

} // namespace brumelo
