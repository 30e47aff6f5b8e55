#include "import/YouTubeImportView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "import/youtube/VideoSummary.h"
#include "import/youtube/YouTubeImport.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

QString destinationLabel(const LibraryImportDestination &destination)
{
    const auto number = destination.folderNumber;
    return number ? formatted("Ordner %1", numberedFolderName(*number)) : "Lokale Sammlung · Archiv";
}

/// Bound to the application, so that it goes on when the sheet is closed.
Task<> importAndReport(AppModel &app, YouTubeVideoInfo video, bool splitByChapters,
                       LibraryImportDestination destination, std::function<void()> onComplete)
{
    co_await importYouTubeAudio(app.library(), video, splitByChapters, destination);
    app.setStatus(formatted("YouTube-Audio in %1 importiert", destinationLabel(destination)));
    if (onComplete)
        onComplete();
}

} // namespace

YouTubeImportView::YouTubeImportView(AppModel &app, LibraryImportDestination destination,
                                     std::function<void()> onComplete, QWidget *parent)
    : Sheet("YouTube-Audio importieren", parent),
      m_app(app),
      m_destination(destination),
      m_onComplete(std::move(onComplete)),
      m_address(textField("Adresse des Videos", {}, watchPageAddress("…"))),
      m_inspectButton(button("Video prüfen", "magnifyingglass", [this] { inspect().detach(); })),
      m_inspecting(new ProgressRow("YouTube-Video wird analysiert…")),
      m_summary(new VideoSummary),
      m_importing(new ProgressRow("Audio wird heruntergeladen, konvertiert und importiert…")),
      m_failure(new SymbolLabel("exclamationmark.triangle.fill", {}, TextStyle::callout, Tone::danger)),
      m_success(new SymbolLabel("checkmark.circle.fill",
                                formatted("Audio wurde in „%1“ importiert.", destinationLabel(destination)),
                                TextStyle::body, Tone::success)),
      m_importButton(button("Importieren", "arrow.down.to.line", [this] { importVideo().detach(); }))
{
    m_failure->label()->selectable();
    auto *header = column(
        {
            title(windowTitle()),
            label(formatted("Ziel: %1", destinationLabel(destination)), TextStyle::body, Tone::secondary),
        },
        {.spacing = 4});
    // A tool's complaint can be long.
    auto *details = scrolling(
        column({m_inspecting, m_summary, m_importing, m_failure, m_success, stretch()}, {.spacing = 16}));
    auto *footer = row({
        expanding(
            caption("yt-dlp lädt die Audiospur; FFmpeg erstellt MP3-Dateien mit Titel- und Interpret-Tags.")),
        cancelButton("Schließen"),
        prominent(m_importButton),
    });
    setContent(column({header, row({expanding(m_address), m_inspectButton}), expanding(details), footer},
                      {.spacing = 16}),
               QSize(640, 540));
    setFixedSize(640, 540);

    connect(m_address, &QLineEdit::textChanged, this, &YouTubeImportView::forgetVideo);
    connect(m_address, &QLineEdit::returnPressed, this, [this] { inspect().detach(); });
    m_address->setFocus();
    refresh();
}

YouTubeImportView::~YouTubeImportView()
{
    dropInspection();
}

void YouTubeImportView::forgetVideo()
{
    dropInspection();
    m_video.reset();
    m_isImported = false;
    m_errorMessage.reset();
    refresh();
}

void YouTubeImportView::dropInspection()
{
    std::exchange(m_inspection, {}).request_stop();
    m_isInspecting = false;
}

Task<> YouTubeImportView::inspect()
{
    const QString address = m_address->text().trimmed();
    if (address.isEmpty())
        co_return;
    dropInspection();
    const std::stop_token stop = m_inspection.get_token();
    m_isInspecting = true;
    m_isImported = false;
    m_errorMessage.reset();
    refresh();

    // What is learnt about an address that the field no longer holds is of no use, be it an error.
    try {
        const YouTubeVideoInfo video =
            co_await inBackground([=] { return inspectYouTubeVideo(address, stop); });
        throwIfStopped(stop);
        m_video = video;
        m_summary->setVideo(video);
    } catch (const std::exception &error) {
        if (stop.stop_requested())
            co_return;
        m_errorMessage = messageOf(error);
    }
    m_isInspecting = false;
    refresh();
}

Task<> YouTubeImportView::importVideo()
{
    m_isImporting = true;
    m_isImported = false;
    m_errorMessage.reset();
    refresh();

    try {
        co_await importAndReport(m_app, *m_video, m_summary->splitByChapters(), m_destination, m_onComplete);
        m_isImported = true;
    } catch (const std::exception &error) {
        m_errorMessage = messageOf(error);
    }
    m_isImporting = false;
    refresh();
    if (m_isImported)
        accept();
}

void YouTubeImportView::refresh()
{
    const bool isIdle = !m_isInspecting && !m_isImporting;
    m_inspectButton->setEnabled(isIdle && !m_address->text().trimmed().isEmpty());
    m_importButton->setEnabled(isIdle && m_video);

    m_inspecting->setVisible(m_isInspecting);
    m_summary->setVisible(!m_isInspecting && m_video);
    m_importing->setVisible(m_isImporting);
    m_failure->setText(m_errorMessage.value_or(QString()));
    m_failure->setVisible(!m_isImporting && m_errorMessage);
    m_success->setVisible(m_isImported && !m_errorMessage);
}

} // namespace brumelo
