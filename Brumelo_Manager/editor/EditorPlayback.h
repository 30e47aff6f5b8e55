#pragma once

#include "platform/playback/MediaPlayer.h"

#include <QTimer>

namespace brumelo {

/// The editor's preview: plays a stretch of one file and pauses at its end.
class EditorPlayback : public QObject
{
    Q_OBJECT

public:
    EditorPlayback();

    double position() const { return m_position; }
    bool isPlaying() const { return m_isPlaying; }

    void play(const Path &url, double start, double stopAt);

    /// Moves the playhead, and goes on playing only if it was.
    void cue(const Path &url, double start, double stopAt);

    /// Closes the file. The playhead stays.
    void stop();
    void togglePlayPause();

signals:
    void positionChanged();
    void isPlayingChanged();

private:
    void observe();
    void setPlaying(bool isPlaying);
    void setPosition(double position);

    std::unique_ptr<MediaPlayer> m_player;
    /// The file of the playhead, and the one that the player holds. Both are empty after `stop`.
    Path m_url;
    Path m_loadedURL;
    QTimer m_observer;
    double m_position = 0;
    double m_stopAt = 0;
    bool m_isPlaying = false;
};

} // namespace brumelo
