#include "app/window/ContentView.h"

#include "app/UpdateController.h"
#include "app/onboarding/OnboardingView.h"
#include "app/settings/SettingsView.h"
#include "app/window/SectionSidebar.h"
#include "app/window/WorkspaceHeader.h"
#include "cardui/BrumeloSettingsView.h"
#include "cardui/CardsView.h"
#include "libraryui/LibraryView.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Prompts.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace brumelo {

using namespace std::chrono_literals;

namespace {

constexpr char closingStatus[] = "Die App wird beendet, sobald die laufenden Vorgänge abgeschlossen sind…";

} // namespace

ContentView::ContentView(AppModel &app)
    : m_app(app),
      m_updates(new UpdateController(this)),
      m_detail(column({new WorkspaceHeader(app.library())}, {.spacing = 0}))
{
    setWindowTitle("Brumelo Manager");
    setMinimumSize(980, 640);
    resize(1280, 800);
    setCentralWidget(box(column(
        {
            expanding(row({new SectionSidebar(app), expanding(m_detail)}, {.spacing = 0})),
            divider(),
            makeStatusBar(),
        },
        {.spacing = 0})));
    addMenus();
    showSection();

    connect(&app, &AppModel::sectionChanged, this, &ContentView::showSection);
    connect(&app, &AppModel::onboardingPresentedChanged, this, &ContentView::showOnboardingIfAsked);
    connect(&app, &AppModel::errorReported, this,
            [this](const QString &message) { showError(message).detach(); });
    m_closeWhenIdle.callOnTimeout(this, &ContentView::closeIfIdle);
}

ContentView::~ContentView()
{
    // A screen may still report something as it goes.
    m_app.disconnect(this);
}

void ContentView::addMenus()
{
    QMenu *file = menuBar()->addMenu("&Datei");
    addEntry(file, "Einstellungen…", "gearshape", [this] {
        m_app.setSection(AppModel::Section::settings);
    })->setShortcut(Qt::CTRL | Qt::Key_Comma);
    file->addSeparator();
    addEntry(file, "Beenden", {}, [this] { close(); })->setShortcut(Qt::CTRL | Qt::Key_Q);

    QMenu *help = menuBar()->addMenu("&Hilfe");
    addEntry(help, "Einführung anzeigen…", "sparkles", [this] {
        m_app.setSection(AppModel::Section::library);
        m_app.setOnboardingPresented(true);
    });
    QAction *update =
        addEntry(help, "Auf Updates prüfen…", "app.update", [this] { m_updates->checkForUpdates(); });
    connect(help, &QMenu::aboutToShow, this,
            [this, update] { update->setEnabled(m_updates->canCheckForUpdates()); });
}

QWidget *ContentView::makeStatusBar()
{
    // The line takes the whole width and wraps, since a recovery's report must be read in full.
    Label *status = named(caption(m_app.status()), "status");
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(&m_app, &AppModel::statusChanged, status,
            [&app = m_app, status] { status->setText(app.status()); });
    return box(row({expanding(status)}, {.margins = sides(14, 5)}), Surface::sidebar);
}

QWidget *ContentView::makeScreen()
{
    switch (m_app.section()) {
    case AppModel::Section::library:
        return new LibraryView(m_app);
    case AppModel::Section::cards:
        return new CardsView(m_app);
    case AppModel::Section::brumelo:
        return new BrumeloSettingsView(m_app);
    case AppModel::Section::settings:
        return new SettingsView(m_app, *m_updates);
    }
    Q_UNREACHABLE();
}

void ContentView::showSection()
{
    // The old screen may be the one that asked for the change, so it goes only after this event.
    if (m_screen) {
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = makeScreen();
    append(m_detail, expanding(m_screen));
}

void ContentView::showOnboardingIfAsked()
{
    if (!m_app.isOnboardingPresented() || (m_onboarding && m_onboarding->isVisible()))
        return;
    m_onboarding = new OnboardingView(m_app, this);
    connect(m_onboarding, &QDialog::finished, this, [this] { m_app.setOnboardingPresented(false); });
    m_onboarding->present();
}

/// Errors that arrive together are shown one after the other, each text once.
Task<> ContentView::showError(QString message)
{
    if (m_pendingErrors.contains(message))
        co_return;
    m_pendingErrors << message;
    const auto turn = co_await m_alerts.enter();
    co_await alert(this, "Fehler", message.isEmpty() ? "Unbekannter Fehler" : message);
    m_pendingErrors.removeOne(message);
    if (m_pendingErrors.isEmpty())
        m_app.dismissError();
}

void ContentView::closeIfIdle()
{
    // An alert or a sheet calls the closing off: work that failed must not look as if it had ended well.
    if (frontmostWindow(this) != this) {
        m_closeWhenIdle.stop();
        m_app.replaceStatus(closingStatus, "Bereit");
    } else if (!hasBackgroundWork()) {
        close();
    }
}

void ContentView::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, &ContentView::showOnboardingIfAsked);
}

void ContentView::closeEvent(QCloseEvent *event)
{
    // A tag that is being typed is saved when its field loses the focus.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();

    // A window that vanished during a sync would invite pulling the card. Asking twice closes it anyway.
    const bool waits = hasBackgroundWork() && !m_closeWhenIdle.isActive();
    event->setAccepted(!waits);
    if (waits) {
        m_app.announce(closingStatus);
        m_closeWhenIdle.start(50ms);
    } else {
        m_closeWhenIdle.stop();
    }
}

} // namespace brumelo
