#pragma once

#include "library/LibraryRecords.h"

#include <QTimer>
#include <QWidget>

class QStackedLayout;

namespace brumelo {

class AppModel;
class AudioPlayerModel;
class LibrarySheets;
class PlayerBar;

/// The section "SD-Karte": the top bar, the drive list or the open library, and the player.
/// It has its own title and margins. Playback ends with it.
class LibraryView : public QWidget
{
    Q_OBJECT

public:
    explicit LibraryView(AppModel &app, QWidget *parent = nullptr);
    ~LibraryView() override;

    AudioPlayerModel &player() const { return *m_player; }

private:
    QWidget *loadingView();
    void followLibrary();
    void installShortcuts();
    void showContent();
    void openAudioEditor(const MusicTracks &tracks);

    AppModel &m_app;
    AudioPlayerModel *m_player;
    LibrarySheets *m_sheets;
    /// Runs while a rescan is still too young to be worth a change of the screen.
    QTimer m_rescanGrace;
    bool m_wasLoading = false;
    bool m_wasWaiting = false;

    QStackedLayout *m_screens;
    QWidget *m_libraryScreen;
    QStackedLayout *m_content;
    QWidget *m_driveList;
    QWidget *m_loadingView;
    QWidget *m_browser;
    PlayerBar *m_playerBar;
};

} // namespace brumelo
