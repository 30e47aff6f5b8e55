#pragma once

#include "base/Task.h"
#include "library/LibraryRecords.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class AppModel;
class Label;
class ProgressRow;
class VerdictModel;

/// Decodes tracks of the library, shows a verdict for each, and re-encodes those that the user ticks.
class AudioCompatibilityView : public Sheet
{
    Q_OBJECT

public:
    AudioCompatibilityView(AppModel &app, MusicTracks tracks, QWidget *parent);

private:
    Task<> checkSelected(std::optional<QString> summary = {});
    Task<> repairSelectedTapped();
    Task<std::optional<Path>> chooseBackupFolder();
    void setBusy(bool isBusy);
    void updateButtons();

    AppModel &m_app;
    const MusicTracks m_tracks;
    bool m_isBusy = false;
    VerdictModel *m_verdicts;
    ProgressRow *m_progress;
    Label *m_message;
    QPushButton *m_checkButton;
    QPushButton *m_repairButton;
};

} // namespace brumelo
