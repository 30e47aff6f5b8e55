#pragma once

#include "base/Task.h"
#include "import/youtube/YouTubeVideo.h"
#include "library/LibraryRecords.h"
#include "widgets/dialogs/Sheet.h"

#include <functional>
#include <stop_token>

class QLineEdit;

namespace brumelo {

class AppModel;
class ProgressRow;
class SymbolLabel;
class VideoSummary;

/// Imports the audio of one video, whole or chapter by chapter.
class YouTubeImportView : public Sheet
{
    Q_OBJECT

public:
    /// `onComplete` may be empty. It is called after a successful import, even when the sheet has been
    /// closed by then.
    YouTubeImportView(AppModel &app, LibraryImportDestination destination, std::function<void()> onComplete,
                      QWidget *parent);
    ~YouTubeImportView() override;

private:
    void forgetVideo();
    void dropInspection();
    Task<> inspect();
    Task<> importVideo();
    void refresh();

    AppModel &m_app;
    const LibraryImportDestination m_destination;
    const std::function<void()> m_onComplete;

    std::optional<YouTubeVideoInfo> m_video;
    std::stop_source m_inspection;
    bool m_isInspecting = false;
    bool m_isImporting = false;
    bool m_isImported = false;
    std::optional<QString> m_errorMessage;

    QLineEdit *m_address;
    QPushButton *m_inspectButton;
    ProgressRow *m_inspecting;
    VideoSummary *m_summary;
    ProgressRow *m_importing;
    SymbolLabel *m_failure;
    SymbolLabel *m_success;
    QPushButton *m_importButton;
};

} // namespace brumelo
