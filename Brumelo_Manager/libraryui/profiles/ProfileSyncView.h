#pragma once

#include "base/Task.h"
#include "sync/card/SyncPreview.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class AppModel;
class Picker;
class ProgressRow;
class SyncPreviewPanel;
struct BrumeloMountedVolume;
struct LibraryProfile;

/// Compares a profile with a card, and then recovers from the card or applies the profile to it.
/// What it has started goes on when it closes.
class ProfileSyncView : public Sheet
{
    Q_OBJECT

public:
    ProfileSyncView(AppModel &app, const LibraryProfile &profile, QWidget *parent);

private:
    void refresh();
    void refreshActions(bool isBusy);
    void followCards();
    bool isPreviewedCardMounted() const;
    std::optional<BrumeloMountedVolume> selectedVolume() const;
    void setPreview(std::optional<LibrarySyncPreview> preview);
    void setWorking(bool isWorking);

    Task<> compare();
    Task<> recover();
    Task<> confirmAndApply();

    AppModel &m_app;
    QUuid m_profileID;
    QString m_profileName;
    /// The mount point of the chosen card; empty while there is no choice.
    QString m_selectedVolumeID;
    std::optional<LibrarySyncPreview> m_preview;
    /// Covers the moments in which this sheet's command runs and the library is not yet syncing.
    bool m_isWorking = false;
    /// The previewed card went, and the one that comes in its place is compared anew.
    bool m_awaitsCard = false;

    Picker *m_target;
    QWidget *m_targetRow;
    QWidget *m_introduction;
    QWidget *m_noCard;
    SyncPreviewPanel *m_previewPanel;
    ProgressRow *m_progress;
    QPushButton *m_compare;
    QPushButton *m_chooseAnother;
    QPushButton *m_recover;
    QPushButton *m_apply;
    QPushButton *m_done;
};

} // namespace brumelo
