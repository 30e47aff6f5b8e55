#pragma once

#include "libraryui/LibraryContext.h"

#include <QWidget>

class QPushButton;
class QSlider;

namespace brumelo {

class CoverThumbnail;
class Label;
class PlayButton;
class TrackDurations;

/// The strip of playback controls below the library.
class PlayerBar : public QWidget
{
    Q_OBJECT

public:
    PlayerBar(const LibraryContext &context, const TrackDurations &durations);

    /// What the play button and the space bar do: pause or resume one of the shown tracks, or else start
    /// the first of them.
    void playOrPause();

private:
    const MusicTracks &tracks() const;
    void refresh();
    void refreshTexts();
    void refreshPosition();

    LibraryModel &m_library;
    AudioPlayerModel &m_player;
    const TrackDurations &m_durations;

    CoverThumbnail *m_cover;
    Label *m_title;
    Label *m_detail;
    Label *m_selection;
    QPushButton *m_previous;
    PlayButton *m_play;
    QPushButton *m_next;
    Label *m_elapsed;
    QSlider *m_position;
    Label *m_total;
};

} // namespace brumelo
