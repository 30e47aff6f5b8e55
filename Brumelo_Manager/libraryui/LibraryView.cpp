#include "libraryui/LibraryView.h"

#include "editor/AudioEditorView.h"
#include "libraryui/DriveList.h"
#include "libraryui/LibrarySettings.h"
#include "libraryui/LibrarySheets.h"
#include "libraryui/LibraryTopBar.h"
#include "libraryui/browser/FolderActionsPanel.h"
#include "libraryui/browser/FolderHeader.h"
#include "libraryui/browser/LibrarySidebar.h"
#include "libraryui/browser/PersistentSplitViews.h"
#include "libraryui/player/AudioPlayerModel.h"
#include "libraryui/player/PlayerBar.h"
#include "libraryui/tracks/TrackArea.h"
#include "libraryui/tracks/TrackDurations.h"
#include "widgets/Layout.h"
#include "widgets/controls/Progress.h"
#include "widgets/covers/CoverImageCache.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedLayout>

namespace brumelo {

namespace {

/// The selection holds paths. One that is gone would make commands succeed on nothing, and one that is
/// renumbered would pass the selection on to another track.
void keepSelectionTrue(LibraryModel &library, QObject *screen)
{
    QObject::connect(&library, &LibraryModel::contentsChanged, screen,
                     [&library] { library.setSelectedTrackIDs(idsOf(selectedTracks(library))); });
    QObject::connect(&library, &LibraryModel::aboutToMoveTracks, screen, [&library](const Paths &urls) {
        TrackIDs staying = library.selectedTrackIDs();
        for (const Path &url : urls)
            staying.erase(url);
        library.setSelectedTrackIDs(std::move(staying));
    });
}

QWidget *folderBrowser(const LibraryContext &context, TrackDurations &durations)
{
    auto *tracksAndActions =
        new PersistentTrailingSplitView(librarySettings::trackActionsWidth, new TrackArea(context, durations),
                                        box(column({new FolderActionsPanel(context)}), Surface::window));
    QWidget *detail =
        box(column({new FolderHeader(context), divider(), expanding(tracksAndActions)}, {.spacing = 0}),
            Surface::content);
    return new PersistentFolderSplitView(librarySettings::folderSidebarWidth, new LibrarySidebar(context),
                                         detail);
}

} // namespace

LibraryView::LibraryView(AppModel &app, QWidget *parent)
    : QWidget(parent),
      m_app(app),
      m_player(new AudioPlayerModel(this)),
      m_sheets(new LibrarySheets(app, this)),
      m_screens(new QStackedLayout(this)),
      m_content(new QStackedLayout)
{
    const LibraryContext context{app, app.library(), *m_player, *m_sheets};
    auto *durations = new TrackDurations(this);
    connect(&app.library(), &LibraryModel::contentsChanged, durations, &TrackDurations::reset);

    // Tab follows the order in which the widgets join the window, so the player bar comes after the
    // pages above it.
    m_content->addWidget(m_driveList = new DriveList(context));
    m_content->addWidget(m_loadingView = loadingView());
    m_content->addWidget(m_browser = folderBrowser(context, *durations));
    m_playerBar = new PlayerBar(context, *durations);
    m_libraryScreen =
        box(column({new LibraryTopBar(context), divider(), expanding(box(m_content)), divider(), m_playerBar},
                   {.spacing = 0}));
    m_screens->addWidget(m_libraryScreen);

    connect(m_sheets, &LibrarySheets::audioEditorRequested, this, &LibraryView::openAudioEditor);
    followLibrary();
    installShortcuts();
    showContent();
}

LibraryView::~LibraryView()
{
    // A cell that is being edited saves its text as its widgets go, which starts a command.
    m_app.library().disconnect(this);
}

QWidget *LibraryView::loadingView()
{
    Label *progress = paragraph({}, TextStyle::callout)->centered();
    const auto showProgress = [progress, &library = m_app.library()] {
        progress->setText(library.scanProgress().isEmpty() ? "SD-Kartenstruktur wird geprüft…"
                                                           : library.scanProgress());
    };
    connect(&m_app.library(), &LibraryModel::scanProgressChanged, progress, showProgress);
    showProgress();
    return box(column({stretch(), aligned(new Spinner(32), Qt::AlignHCenter),
                       headline("Bibliothek wird eingelesen")->centered(), progress, stretch()},
                      {.spacing = 12, .margins = all(20)}));
}

void LibraryView::followLibrary()
{
    LibraryModel &library = m_app.library();
    m_rescanGrace.setSingleShot(true);
    m_rescanGrace.setInterval(400);
    m_rescanGrace.callOnTimeout(this, &LibraryView::showContent);
    follow(
        library, this, [this] { showContent(); }, &LibraryState::rootChanged, &LibraryState::scanStateChanged,
        &LibraryState::activityChanged);
    keepSelectionTrue(library, this);

    connect(&library, &LibraryModel::contentsChanged, this, [] { CoverImageCache::shared().revalidate(); });
    CoverImageCache::shared().revalidate();

    connect(&library, &LibraryModel::aboutToMoveTracks, m_player, &AudioPlayerModel::release);
    connect(&library, &LibraryModel::aboutToEject, m_player,
            [this](const Path &root) { m_player->release({root}); });
    // Nobody announces another card at the same mount point, or a change made from outside.
    connect(&library, &LibraryModel::contentsChanged, m_player, [this, &library] {
        const MusicTracks &queue = m_player->queue();
        if (!queue.empty() && !library.isUnchanged(queue[m_player->currentIndex()]))
            m_player->release(urlsOf(queue));
    });
}

void LibraryView::installShortcuts()
{
    // Text fields take both keys for themselves before these see them.
    new QShortcut(QKeySequence::SelectAll, m_libraryScreen,
                  [this] { selectAllVisibleTracks(m_app.library()); });
    auto *space = new QShortcut(Qt::Key_Space, m_libraryScreen, [this] {
        auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (focused && window()->testAttribute(Qt::WA_KeyboardFocusChange))
            focused->click();
        else
            m_playerBar->playOrPause();
    });
    space->setAutoRepeat(false);

    // A click leaves no button focused, so the space bar presses only one that was reached with Tab.
    // The screen takes the focus instead, which also ends the editing of a cell.
    m_libraryScreen->setFocusPolicy(Qt::ClickFocus);
    for (QAbstractButton *button : m_libraryScreen->findChildren<QAbstractButton *>())
        button->setFocusPolicy(Qt::FocusPolicy(button->focusPolicy() & Qt::TabFocus));
}

void LibraryView::showContent()
{
    const LibraryModel &library = m_app.library();
    const bool hasBegun = !std::exchange(m_wasLoading, library.isLoading()) && library.isLoading();
    // A scan waits for the command that runs, which the status line names; the tracks stay until then.
    const bool isWaiting = !library.activity().isEmpty();
    const bool hasWaited = std::exchange(m_wasWaiting, isWaiting) && !isWaiting;
    const bool hasContents = !library.folders().empty() || !library.systemFolders().empty();
    const bool isTyping = qobject_cast<QLineEdit *>(QApplication::focusWidget())
                          && m_browser->isAncestorOf(QApplication::focusWidget());

    // The rescan after each edit is over in a moment; swapping the screen for it would only flicker.
    if (library.isLoading() && (hasBegun || hasWaited || isTyping))
        m_rescanGrace.start();
    if (!library.rootURL())
        m_content->setCurrentWidget(m_driveList);
    else if (library.isLoading() && !(hasContents && (isWaiting || m_rescanGrace.isActive())))
        m_content->setCurrentWidget(m_loadingView);
    else
        m_content->setCurrentWidget(m_browser);
}

void LibraryView::openAudioEditor(const MusicTracks &tracks)
{
    auto *editor = new AudioEditorView(m_app, tracks, shownDestination(m_app.library()), [this] {
        QWidget *closed = m_screens->currentWidget();
        if (closed == m_libraryScreen)
            return;
        m_screens->setCurrentWidget(m_libraryScreen);
        closed->deleteLater();
    });
    m_screens->setCurrentIndex(m_screens->addWidget(editor));
}

} // namespace brumelo
