/*
 * Shows one card per track with its AcoustID matches and the albums linked to the selected match.
 * The view creates the job, gives each card that job and a row index, and passes job and cards to
 * `watch`. A pick goes from the card to the job, which stores it in the row, and `refresh` reads
 * that row again, so the cards keep no selection of their own.
 */
#include "identify/AcoustIDTaggingView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "identify/acoustid/AcoustIDJob.h"
#include "identify/tagging/MatchCard.h"
#include "identify/tagging/SheetParts.h"

#include <cmath>

namespace brumelo {

namespace {

// Refers to its row instead of copying it, so the job must outlive the card and must not move its
// rows.
class AcoustIDCard : public MatchCard
{
public:
    AcoustIDCard(AcoustIDJob &job, std::size_t index)
        : MatchCard("Aufnahme", 470),
          m_row(job.rows()[index]),
          m_score(label({}, TextStyle::caption, Tone::secondary)),
          m_releases(named(new Picker("Veröffentlichung"), "release")),
          m_releaseChoice(box(titledField(m_releases))),
          m_noRelease(label("Kein verknüpftes Album", TextStyle::caption, Tone::secondary))
    {
        m_score->setMinimumWidth(140);
        append(details(), m_score);
        append(details(), expanding(m_releaseChoice));
        append(details(), expanding(m_noRelease));
        // The job is the context object of both connections, so Qt drops them together with the
        // job that the lambdas refer to.
        connect(picker(), &Picker::picked, &job,
                [&job, index](const QVariant &id) { job.selectMatch(index, id.toString()); });
        connect(m_releases, &Picker::picked, &job,
                [&job, index](const QVariant &id) { job.selectRelease(index, id.toString()); });
    }

    void refresh() override
    {
        std::vector<Picker::Choice> choices;
        for (const AcoustIDMatch &match : m_row.matches) {
            // A score of 0.876 gives 87.6 and is listed as 88.
            const QString percent = decimalText(std::round(match.score * 100), 0);
            choices.push_back(
                {formatted("%1% · %2 — %3", percent, artistOrUnknown(match.artist), match.title),
                 match.id()});
        }
        const AcoustIDMatch *selected = m_row.selectedMatch();
        showResult(m_row, choices, selected != nullptr);
        if (selected)
            showDetails(*selected);
    }

private:
    void showDetails(const AcoustIDMatch &match)
    {
        std::vector<Picker::Choice> choices;
        for (const AcoustIDRelease &release : match.releases)
            choices.push_back({withYear(release.title, release.date), release.id});
        m_score->setText(QString::asprintf("Übereinstimmung %.0f%%", match.score * 100));
        m_releases->setChoices(choices);
        m_releases->setValue(m_row.selectedReleaseID);
        // Exactly one of the two is shown: the picker, or the note if the match has no releases.
        m_releaseChoice->setVisible(!choices.empty());
        m_noRelease->setVisible(choices.empty());
    }

    const AcoustIDTrackResult &m_row;
    Label *m_score;
    Picker *m_releases;
    QWidget *m_releaseChoice;
    Label *m_noRelease;
};

} // namespace

AcoustIDTaggingView::AcoustIDTaggingView(AppModel &app, const MusicTracks &tracks, Action onComplete,
                                         QWidget *parent, AcoustIDService acoustID,
                                         MusicBrainzService musicBrainz)
    : MatchSheet("Musik mit AcoustID identifizieren", parent)
{
    auto *job = new AcoustIDJob(app.library(), tracks, std::move(onComplete), this, std::move(acoustID),
                                std::move(musicBrainz));
    std::vector<MatchCard *> cards;
    // The job makes one row per track in the same order, so a track's index is also its row's
    // index.
    for (std::size_t index = 0; index < tracks.size(); ++index)
        cards.push_back(new AcoustIDCard(*job, index));
    watch(
        *job,
        {
            .subtitle = formatted("%1 %2 · Treffer werden vor dem Schreiben geprüft", tracks.size(),
                                  filesWord(tracks.size())),
            .explanation =
                "Fingerabdrücke werden mit Chromaprint berechnet. AcoustID liefert mögliche MusicBrainz-Aufnahmen.",
            .identifyTitle = "Fingerabdrücke suchen",
        },
        cards);
    // Runs on its own after the constructor returns control, and reports a missing key through the
    // job's message.
    job->refreshKeyState().detach();
}

} // namespace brumelo
