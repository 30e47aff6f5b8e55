#pragma once

#include "library/LibraryRecords.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/playback/NowPlaying.h"

#include <QTimer>

namespace brumelo {

/// Plays a queue of tracks and answers the desktop's media keys. Times are seconds.
class AudioPlayerModel : public QObject
{
    Q_OBJECT

public:
    explicit AudioPlayerModel(QObject *parent = nullptr);

    const QString &title() const { return m_state.title; }
    const QString &artist() const { return m_state.artist; }
    const std::optional<Path> &currentURL() const { return m_state.currentURL; }
    const QString &statusMessage() const { return m_state.statusMessage; }
    bool isPlaying() const { return m_state.isPlaying; }
    bool isLoading() const { return m_state.isLoading; }
    bool hasFailed() const { return m_player->hasFailed() && !isLoading(); }
    /// 0 until it is known.
    double duration() const { return m_state.duration; }
    double position() const { return m_position; }

    const MusicTracks &queue() const { return m_queue; }
    std::size_t currentIndex() const { return m_currentIndex; }
    bool isCurrentTrack(const MusicTrack &track) const { return currentURL() == track.url; }
    bool hasCurrentTrack(const MusicTracks &tracks) const;

    double volume() const { return m_volume; }
    void setVolume(double volume);

    /// Starts the track at `index` from its beginning; the later ones follow.
    void play(MusicTracks queue, std::size_t index);
    void togglePlayPause();
    void playNext();
    void playPrevious();
    void seek(double position);

    /// These files or folders are about to be renamed, removed or ejected. If the queue reaches into
    /// them, playback stops, the file is closed and the queue is emptied.
    void release(const Paths &urls);

signals:
    /// Anything but the position and the volume.
    void stateChanged();
    void positionChanged();

private:
    struct State
    {
        QString title;
        QString artist;
        std::optional<Path> currentURL;
        QString statusMessage = "Bereit";
        double duration = 0;
        bool isPlaying = false;
        bool isLoading = false;

        bool operator==(const State &) const = default;
    };

    void loadCurrentItem();
    void finishLoading(const QString &statusMessage);
    void handle(NowPlaying::Command command);

    /// Completes `state` with what the media player reports, and announces what has changed.
    void publish(State state);
    void updateNowPlayingInfo();

    std::unique_ptr<MediaPlayer> m_player = makeMediaPlayer();
    NowPlaying m_nowPlaying;
    QTimer m_tick;
    MusicTracks m_queue;
    std::size_t m_currentIndex = 0;
    State m_state;
    double m_position = 0;
    double m_volume = 0.8;
    bool m_hasEnded = false;
};

} // namespace brumelo
