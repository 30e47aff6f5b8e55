#include "import/AudioCompatibilityView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "import/check/Reencoding.h"
#include "import/check/VerdictList.h"
#include "import/check/VerdictModel.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

std::vector<VerdictModel::Row> rowsOf(const MusicTracks &tracks)
{
    std::vector<VerdictModel::Row> rows;
    for (const MusicTrack &track : tracks)
        rows.push_back({track.url, displayTitle(track), true});
    return rows;
}

QString checkSummary(int flaggedCount)
{
    if (flaggedCount == 0)
        return "Alle ausgewählten Dateien wurden vollständig dekodiert.";
    return formatted("%1 Datei(en) haben Auffälligkeiten. Bei Bedarf kannst du sie als MP3 neu encodieren.",
                     flaggedCount);
}

QString repairSummary(const RepairOutcome &outcome)
{
    if (!outcome.errorLines.isEmpty())
        return formatted("%1 Datei(en) repariert. Fehler: %2", outcome.repairedCount,
                         outcome.errorLines.join(" · "));
    return formatted(
        "%1 Datei(en) neu encodiert. Originale liegen im Archiv des lokalen Profils beziehungsweise im ausgewählten Sicherungsordner.",
        outcome.repairedCount);
}

/// Bound to the application, so that failures are still told when the sheet has been closed.
Task<QString> repairAndReport(AppModel &app, QPointer<QWidget> sheet, MusicTracks tracks, Path backupFolder,
                              std::function<void(QString)> progress)
{
    const RepairOutcome outcome = co_await repairTracks(app.library(), tracks, backupFolder, progress);
    const QString summary = repairSummary(outcome);
    if (!sheet && !outcome.errorLines.isEmpty())
        app.reportError(summary);
    co_return summary;
}

} // namespace

AudioCompatibilityView::AudioCompatibilityView(AppModel &app, MusicTracks tracks, QWidget *parent)
    : Sheet("MP3-Kompatibilität", parent),
      m_app(app),
      m_tracks(std::move(tracks)),
      m_verdicts(new VerdictModel(rowsOf(m_tracks), VerdictModel::Details::shown, this)),
      m_progress(new ProgressRow),
      m_message(caption()->wrapping(5)->selectable()),
      m_checkButton(button("Erneut prüfen", "waveform.path", [this] { checkSelected().detach(); })),
      m_repairButton(button("Auswahl neu encodieren…", "arrow.triangle.2.circlepath",
                            [this] { repairSelectedTapped().detach(); }))
{
    setContent(
        column(
            {
                title(windowTitle()),
                caption(
                    "FFmpeg liest die Dateien vollständig und meldet technische Dekodierfehler sowie ungewöhnliche MP3-Parameter. Das kann die tatsächliche Wiedergabe auf der Brumelo-Hardware nicht garantieren."),
                m_progress,
                expanding(verdictList(m_verdicts)),
                m_message,
                row({m_checkButton, stretch(), cancelButton("Schließen"), prominent(m_repairButton)}),
            },
            {.spacing = 12}),
        QSize(700, 480));
    setMinimumSize(660, 420);

    connect(m_verdicts, &VerdictModel::dataChanged, this, &AudioCompatibilityView::updateButtons);
    checkSelected().detach();
}

Task<> AudioCompatibilityView::checkSelected(std::optional<QString> summary)
{
    setBusy(true);
    const auto idle = onExit(this, [this] { setBusy(false); });
    co_await m_verdicts->check([this](int row) {
        m_progress->setText(
            formatted("Prüfe %1 von %2: %3", row + 1, m_tracks.size(), fileName(m_tracks[row].url)));
    });
    m_message->setTextOrHide(summary.value_or(checkSummary(m_verdicts->flaggedCount())));
}

Task<> AudioCompatibilityView::repairSelectedTapped()
{
    MusicTracks ticked;
    for (std::size_t row = 0; row < m_tracks.size(); ++row) {
        if (m_verdicts->rows()[row].isTicked == true)
            ticked.push_back(m_tracks[row]);
    }
    const auto backupFolder = co_await chooseBackupFolder();
    if (!backupFolder)
        co_return;

    setBusy(true);
    const auto progress = onMainThread(this, [this](const QString &text) { m_progress->setText(text); });
    const QString summary = co_await repairAndReport(m_app, this, ticked, *backupFolder, progress);
    co_await checkSelected(summary);
}

Task<std::optional<Path>> AudioCompatibilityView::chooseBackupFolder()
{
    if (!m_app.library().activeProfile())
        co_return co_await choosePath(this, {FilePanel::openFolder,
                                             "Sicherungsordner für Originaldateien auswählen",
                                             "Sicherung verwenden",
                                             {},
                                             {}});
    try {
        co_return m_app.library().writableArchiveURL();
    } catch (const std::exception &error) {
        m_message->setTextOrHide(messageOf(error));
        co_return std::nullopt;
    }
}

void AudioCompatibilityView::setBusy(bool isBusy)
{
    m_isBusy = isBusy;
    m_progress->setVisible(isBusy);
    if (isBusy)
        m_message->setTextOrHide({});
    updateButtons();
}

void AudioCompatibilityView::updateButtons()
{
    m_checkButton->setEnabled(!m_isBusy && !m_tracks.empty());
    m_repairButton->setEnabled(!m_isBusy && m_verdicts->hasTickedFinding());
}

} // namespace brumelo
