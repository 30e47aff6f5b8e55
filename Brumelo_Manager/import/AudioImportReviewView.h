#pragma once

#include "base/Task.h"
#include "library/LibraryRecords.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class AppModel;
class Label;
class ProgressRow;
class VerdictModel;

/// Decodes the MP3 files among those that the user picked, and then imports them all.
class AudioImportReviewView : public Sheet
{
    Q_OBJECT

public:
    AudioImportReviewView(AppModel &app, Paths urls, LibraryImportDestination destination, QWidget *parent);

private:
    Task<> checkFiles();
    Task<> importFiles(bool reencodesFlagged);
    void setBusy(bool isBusy);

    AppModel &m_app;
    const Paths m_urls;
    const LibraryImportDestination m_destination;
    VerdictModel *m_verdicts;
    ProgressRow *m_progress;
    Label *m_error;
    QPushButton *m_importButton;
    QPushButton *m_reencodeButton;
};

} // namespace brumelo
