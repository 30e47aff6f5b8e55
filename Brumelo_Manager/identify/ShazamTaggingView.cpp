/*
 * Shows one card per track with its Shazam matches, and genre and links of the selected one. The
 * view creates the job and hands it to `watch` with a card for each row. A picked match goes to
 * the job, and `refresh` rebuilds the card from the row that the job holds.
 */
#include "identify/ShazamTaggingView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "identify/shazam/ShazamJob.h"
#include "identify/tagging/MatchCard.h"
#include "identify/tagging/SheetParts.h"
#include "platform/web/Http.h"

namespace brumelo {

namespace {

// Keeps only a reference to its row, so the job and its rows must stay in place as long as the
// card.
class ShazamCard : public MatchCard
{
public:
    ShazamCard(ShazamJob &job, std::size_t index) : MatchCard("Titel", 560), m_row(job.rows()[index])
    {
        connect(picker(), &Picker::picked, &job,
                [&job, index](const QVariant &id) { job.selectMatch(index, id.toString()); });
    }

    void refresh() override
    {
        std::vector<Picker::Choice> choices;
        for (const ShazamMusicMatch &match : m_row.matches) {
            // Some matches come without a confidence and then show no figure at all, rather than 0
            // %. A confidence of 0.93 adds " · 93%".
            const QString percent =
                match.confidence ? QString::asprintf(" · %.0f%%", *match.confidence * 100) : QString();
            choices.push_back({match.title + " — " + artistOrUnknown(match.artist) + percent, match.id});
        }
        // Genre and links differ from match to match, so the former widgets are removed and built
        // anew on each refresh.
        clear(details());
        if (const ShazamMusicMatch *match = m_row.selectedMatch()) {
            if (!match->genre.isEmpty())
                append(details(),
                       new SymbolLabel("music.note.list", match->genre, TextStyle::callout, Tone::secondary));
            addLink("Shazam", match->shazamURL);
            addLink("Apple Music", match->appleMusicURL);
        }
        // The count must be taken after the genre and links are added but before the stretch,
        // which would count as an item and make empty details look filled.
        showResult(m_row, choices, details()->count() > 0);
        append(details(), stretch());
    }

private:
    /// The address comes from outside, and any other scheme could start a program.
    void addLink(const QString &title, const std::optional<QUrl> &address)
    {
        if (address && isWebAddress(*address))
            append(details(), link(title, *address));
    }

    const ShazamTrackResult &m_row;
};

} // namespace

ShazamTaggingView::ShazamTaggingView(AppModel &app, const MusicTracks &tracks, Action onComplete,
                                     QWidget *parent, std::shared_ptr<ShazamCatalog> catalog)
    : MatchSheet("Musik mit Shazam erkennen", parent)
{
    // Read before the catalog is moved into the job, since the pointer is null afterwards. A
    // non-empty text replaces the explanation of the sheet.
    const QString unavailability = catalog->unavailability();
    auto *job = new ShazamJob(app.library(), tracks, std::move(onComplete), this, std::move(catalog));
    std::vector<MatchCard *> cards;
    for (std::size_t index = 0; index < tracks.size(); ++index)
        cards.push_back(new ShazamCard(*job, index));
    watch(
        *job,
        {
            .subtitle = formatted("%1 %2 · Treffer vor dem Schreiben prüfen", tracks.size(),
                                  filesWord(tracks.size())),
            .explanation =
                unavailability.isEmpty()
                    ? "ShazamKit gleicht kurze Ausschnitte der Audiodatei mit dem Shazam-Katalog ab. Treffer enthalten je nach Verfügbarkeit Titel, Interpret und Genre."
                    : unavailability,
            .identifyTitle = "Erkennung starten",
        },
        cards);
}

} // namespace brumelo
