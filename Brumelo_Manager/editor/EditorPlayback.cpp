#include "editor/EditorPlayback.h"

#include "base/Assign.h"

namespace brumelo {

EditorPlayback::EditorPlayback() : m_player(makeMediaPlayer())
{
    m_observer.setInterval(std::chrono::milliseconds(100));
    connect(&m_observer, &QTimer::timeout, this, &EditorPlayback::observe);
    connect(m_player.get(), &MediaPlayer::failed, this, &EditorPlayback::stop);
    connect(m_player.get(), &MediaPlayer::ended, this, [this] {
        // A file can be a little shorter than it is described. Standing at the stop time, the next
        // preview starts over instead of ending at once.
        setPosition(std::max(m_player->position(), m_stopAt));
        setPlaying(false);
    });
}

void EditorPlayback::play(const Path &url, double start, double stopAt)
{
    stop();
    cue(url, start, stopAt);
    setPlaying(true);
}

void EditorPlayback::cue(const Path &url, double start, double stopAt)
{
    m_url = standardized(url);
    m_stopAt = stopAt;
    setPosition(start);
    setPlaying(m_isPlaying);
}

void EditorPlayback::stop()
{
    setPlaying(false);
    m_player->unload();
    m_url.clear();
    m_loadedURL.clear();
}

void EditorPlayback::togglePlayPause()
{
    if (m_url.empty())
        return;
    if (m_isPlaying)
        setPosition(m_player->position());
    setPlaying(!m_isPlaying);
}

void EditorPlayback::observe()
{
    setPosition(m_player->position());
    if (m_position >= m_stopAt)
        setPlaying(false);
}

void EditorPlayback::setPlaying(bool isPlaying)
{
    if (isPlaying) {
        // Opening a file takes a moment, which cutting and seeking in silence should not cost.
        if (assign(m_loadedURL, m_url))
            m_player->load(m_url);
        m_player->seek(m_position);
        m_player->play();
        m_observer.start();
    } else {
        m_player->pause();
        m_observer.stop();
    }
    if (assign(m_isPlaying, isPlaying))
        emit isPlayingChanged();
}

void EditorPlayback::setPosition(double position)
{
    if (assign(m_position, std::isfinite(position) ? std::max(position, 0.0) : 0.0))
        emit positionChanged();
}

} // namespace brumelo
