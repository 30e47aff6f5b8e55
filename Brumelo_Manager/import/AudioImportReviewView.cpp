#include "import/AudioImportReviewView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "import/check/Reencoding.h"
#include "import/check/VerdictList.h"
#include "import/check/VerdictModel.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"

#include <QPointer>

namespace brumelo {

namespace {

std::vector<VerdictModel::Row> rowsOf(const Paths &urls)
{
    std::vector<VerdictModel::Row> rows;
    for (const Path &url : urls)
        rows.push_back({url, fileName(url)});
    return rows;
}

/// Bound to the application, so that it goes on when the sheet is closed.
Task<> importAndReport(AppModel &app, std::vector<ReviewedFile> files, LibraryImportDestination destination,
                       std::function<void(QString)> progress)
{
    co_await importReviewedFiles(app.library(), files, destination, std::move(progress));
    app.setStatus(formatted("%1 Audiodatei(en) importiert", files.size()));
}

} // namespace

AudioImportReviewView::AudioImportReviewView(AppModel &app, Paths urls, LibraryImportDestination destination,
                                             QWidget *parent)
    : Sheet("Audiodateien prüfen", parent),
      m_app(app),
      m_urls(std::move(urls)),
      m_destination(destination),
      m_verdicts(new VerdictModel(rowsOf(m_urls), VerdictModel::Details::hidden, this)),
      m_progress(new ProgressRow),
      m_error(caption({}, Tone::danger)->wrapping(5)->selectable()),
      m_importButton(button("Importieren", "square.and.arrow.down", [this] { importFiles(false).detach(); })),
      m_reencodeButton(button("Auffällige Dateien neu encodieren und importieren",
                              "arrow.triangle.2.circlepath", [this] { importFiles(true).detach(); }))
{
    setContent(
        column(
            {
                title(windowTitle()),
                caption(
                    "MP3-Dateien werden vollständig dekodiert, bevor sie in die Bibliothek übernommen werden. Andere unterstützte Audioformate werden mit den Qualitätseinstellungen in MP3 konvertiert."),
                m_progress,
                expanding(verdictList(m_verdicts)),
                m_error,
                row({stretch(), cancelButton(), m_importButton, prominent(m_reencodeButton)}),
            },
            {.spacing = 12}),
        QSize(740, 480));
    setMinimumSize(700, 430);

    checkFiles().detach();
}

Task<> AudioImportReviewView::checkFiles()
{
    setBusy(true);
    const auto idle = onExit(this, [this] { setBusy(false); });
    co_await m_verdicts->check(
        [this](int row) { m_progress->setText(formatted("Prüfe %1", fileName(m_urls[row]))); });
}

Task<> AudioImportReviewView::importFiles(bool reencodesFlagged)
{
    std::vector<ReviewedFile> files;
    for (const VerdictModel::Row &row : m_verdicts->rows())
        files.push_back({row.url, reencodesFlagged && row.isFlagged()});

    setBusy(true);
    m_progress->setText("Bereite den Import vor…");
    const auto idle = onExit(this, [this] { setBusy(false); });
    try {
        // The checks are over; what the sheet says now is what the import does.
        co_await importAndReport(m_app, files, m_destination,
                                 [progress = QPointer(m_progress)](const QString &text) {
                                     if (progress)
                                         progress->setText(text);
                                 });
        accept();
    } catch (const std::exception &error) {
        m_error->setTextOrHide(messageOf(error));
    }
}

void AudioImportReviewView::setBusy(bool isBusy)
{
    m_progress->setVisible(isBusy);
    if (isBusy)
        m_error->setTextOrHide({});
    m_importButton->setEnabled(!isBusy);
    m_reencodeButton->setEnabled(!isBusy && m_verdicts->flaggedCount() > 0);
}

} // namespace brumelo
