#pragma once

#include "app/onboarding/Onboarding.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace brumelo {

class CardActionPanel;
class Spinner;

/// The choice of a card, an existing profile, or neither.
class WorkspaceStep : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceStep(Onboarding &onboarding);

private:
    void refresh();
    void refreshDriveList();
    std::optional<BrumeloMountedVolume> selectedVolume() const;

    Onboarding &m_onboarding;
    std::optional<Path> m_selectedVolumeID;
    std::vector<BrumeloMountedVolume> m_visibleVolumes;

    Spinner *m_spinner;
    QPushButton *m_refresh;
    QVBoxLayout *m_driveRows;
    QWidget *m_noDrives;
    QWidget *m_copyCard;
    CardActionPanel *m_cardActions;
    QPushButton *m_existingProfiles;
};

} // namespace brumelo
