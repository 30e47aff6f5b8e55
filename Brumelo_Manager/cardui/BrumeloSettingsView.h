#pragma once

#include "appmodel/AppModel.h"
#include "widgets/controls/Buttons.h"

class QLineEdit;

namespace brumelo {

class Picker;

/// The section "Brumelo": shows the box's settings and changes them through its admin menu. The
/// controls say what to send; they are never filled from what the box reported.
class BrumeloSettingsView : public QWidget
{
    Q_OBJECT

public:
    explicit BrumeloSettingsView(AppModel &app, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *connectionSection();
    QWidget *volumeSection();
    QWidget *accessSection();
    QWidget *standbySection();
    QWidget *playbackSection();
    QWidget *buttonsSection();
    QWidget *lockSection();
    QWidget *resetSection();

    /// A button that keys the box: enabled while that is connected and free, and `isValid` agrees.
    QPushButton *applyButton(const QString &title, const QString &symbol, Action action,
                             std::function<bool()> isValid = {});
    QWidget *busyIndicator();
    void refresh();

    VolumeSettings volumes() const;
    bool locksWithPIN() const;

    void applyVolumes();
    void runMenuSetting(int entry, int option, const QString &successText);
    Task<> applyAccessLock();
    Task<> resetSettings();
    void leaveAdminMenu();

    struct ApplyButton
    {
        QPushButton *button;
        std::function<bool()> isValid;
    };

    AppModel &m_app;
    std::vector<ApplyButton> m_applyButtons;
    std::vector<QWidget *> m_busyIndicators;
    QPushButton *m_leaveButton;
    Picker *m_minVolume;
    Picker *m_maxVolume;
    Picker *m_initialVolume;
    QWidget *m_volumeHint;
    QLineEdit *m_currentPIN;
    Picker *m_adminLockOption;
    QLineEdit *m_newPIN;
    QWidget *m_newPINRow;
};

} // namespace brumelo
