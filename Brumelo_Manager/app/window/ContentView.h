#pragma once

#include "appmodel/AppModel.h"
#include "base/SerialQueue.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QVBoxLayout;

namespace brumelo {

class OnboardingView;
class UpdateController;

/// The one main window: sidebar, header, the selected section's screen, status bar and menus.
class ContentView : public QMainWindow
{
    Q_OBJECT

public:
    explicit ContentView(AppModel &app);
    ~ContentView() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addMenus();
    QWidget *makeStatusBar();
    QWidget *makeScreen();
    void showSection();
    void showOnboardingIfAsked();
    Task<> showError(QString message);
    void closeIfIdle();

    AppModel &m_app;
    UpdateController *m_updates;
    QVBoxLayout *m_detail;
    QWidget *m_screen = nullptr;
    QPointer<OnboardingView> m_onboarding;
    SerialQueue m_alerts;
    QStringList m_pendingErrors;
    QTimer m_closeWhenIdle;
};

} // namespace brumelo
