/*
 * Plays a queue through the media player and keeps a published picture of it. Loading is
 * asynchronous: loadCurrentItem() announces the track as loading, and the player's ready or failed
 * signal ends that through finishLoading(). Changes to the state go through publish(), which adds
 * what the player reports, emits the signals and informs the desktop. While something plays, a
 * timer publishes four times a second so that the position moves.
 */
#include "libraryui/player/AudioPlayerModel.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "libraryui/LibraryContext.h"

namespace brumelo {

AudioPlayerModel::AudioPlayerModel(QObject *parent) : QObject(parent)
{
    m_player->setVolume(m_volume);
    m_tick.setInterval(250);
    m_tick.callOnTimeout(this, [this] { publish(m_state); });

    // play() comes before finishLoading(), so that publish() can already read the player as
    // playing.
    connect(m_player.get(), &MediaPlayer::ready, this, [this] {
        m_player->play();
        finishLoading("Wiedergabe");
    });
    connect(m_player.get(), &MediaPlayer::failed, this, [this](const QString &reason) {
        finishLoading("Wiedergabe fehlgeschlagen: " + (reason.isEmpty() ? "Unbekannter Fehler" : reason));
    });
    connect(m_player.get(), &MediaPlayer::ended, this, [this] {
        // Set before playNext(), because loading a next track clears it again. After the last
        // track it stays set, and the next press of play starts from the beginning.
        m_hasEnded = true;
        playNext();
        publish(m_state);
    });
    connect(&m_nowPlaying, &NowPlaying::commandReceived, this, &AudioPlayerModel::handle);
}

bool AudioPlayerModel::hasCurrentTrack(const MusicTracks &tracks) const
{
    return std::ranges::any_of(tracks, [this](const MusicTrack &track) { return isCurrentTrack(track); });
}

void AudioPlayerModel::setVolume(double volume)
{
    m_volume = volume;
    m_player->setVolume(volume);
}

void AudioPlayerModel::play(MusicTracks queue, std::size_t index)
{
    // Also covers an empty queue; what is playing then goes on undisturbed.
    if (index >= queue.size())
        return;
    m_queue = std::move(queue);
    m_currentIndex = index;
    loadCurrentItem();
}

void AudioPlayerModel::togglePlayPause()
{
    // After a failure the button tries the same track again.
    if (hasFailed())
        return loadCurrentItem();

    State state = m_state;
    if (!currentURL()) {
        state.statusMessage = "Wähle zuerst einen Track aus.";
    } else if (isPlaying()) {
        m_player->pause();
        state.statusMessage = "Pausiert";
    } else {
        // Rewinds after the end of the queue, whereas a paused track resumes where it stood.
        if (std::exchange(m_hasEnded, false))
            m_player->seek(0);
        m_player->play();
        state.statusMessage = "Wiedergabe wird gestartet…";
    }
    publish(state);
}

void AudioPlayerModel::playNext()
{
    // Stops at the last track without wrapping round. Adding 1 on the left keeps an empty queue
    // out, where size() - 1 would wrap to a huge number.
    if (m_currentIndex + 1 < m_queue.size()) {
        ++m_currentIndex;
        loadCurrentItem();
    }
}

void AudioPlayerModel::playPrevious()
{
    if (m_currentIndex > 0) {
        --m_currentIndex;
        loadCurrentItem();
    }
}

void AudioPlayerModel::seek(double position)
{
    // After a jump back from the end, play has to continue from the chosen place and not from 0.
    m_hasEnded = false;
    m_player->seek(position);
    publish(m_state);
}

void AudioPlayerModel::release(const Paths &urls)
{
    const auto isAffected = [&urls](const MusicTrack &track) {
        return std::ranges::any_of(urls, [&track](const Path &url) {
            // The prefix alone would count "/Musik/Rock2" as part of "/Musik/Rock", so isWithin()
            // decides on those that pass.
            return track.url.native().starts_with(url.native()) && isWithin(track.url, url);
        });
    };
    // The whole queue counts, not just the current track, since later ones would be loaded from
    // paths that are gone.
    if (std::ranges::none_of(m_queue, isAffected))
        return;
    m_player->unload();
    m_queue.clear();
    m_currentIndex = 0;
    publish({});
}

void AudioPlayerModel::loadCurrentItem()
{
    // m_currentIndex has to be valid here; the callers see to that.
    const MusicTrack &track = m_queue[m_currentIndex];
    m_hasEnded = false;
    m_player->load(track.url);
    publish({.title = displayTitle(track),
             .artist = track.artist,
             .currentURL = track.url,
             .statusMessage = formatted("Lade %1…", fileName(track.url)),
             .isLoading = true});
}

void AudioPlayerModel::finishLoading(const QString &statusMessage)
{
    State state = m_state;
    state.isLoading = false;
    state.statusMessage = statusMessage;
    publish(state);
}

void AudioPlayerModel::handle(NowPlaying::Command command)
{
    using enum NowPlaying::Command;
    // For play and pause, a command that matches the present state does nothing: pause while
    // paused compares false with true. The call below needs "this->", because the enumerator of
    // the same name hides the method.
    if (command == nextTrack)
        playNext();
    else if (command == previousTrack)
        playPrevious();
    else if (command == togglePlayPause || (currentURL() && isPlaying() == (command == pause)))
        this->togglePlayPause();
}

void AudioPlayerModel::publish(State state)
{
    state.duration = m_player->duration();
    state.isPlaying = m_player->isPlaying();
    if (!state.isPlaying)
        m_tick.stop();
    else if (!m_tick.isActive())
        m_tick.start();

    // The position is stored before stateChanged() goes out, so its listeners already read the new
    // one.
    const bool hasMoved = assign(m_position, m_player->position());
    if (assign(m_state, std::move(state)))
        emit stateChanged();
    if (hasMoved)
        emit positionChanged();
    updateNowPlayingInfo();
}

void AudioPlayerModel::updateNowPlayingInfo()
{
    m_nowPlaying.setInfo({.hasTrack = currentURL().has_value(),
                          .title = title(),
                          .artist = artist(),
                          .position = position(),
                          .duration = duration(),
                          .isPlaying = isPlaying()});
}

} // namespace brumelo
