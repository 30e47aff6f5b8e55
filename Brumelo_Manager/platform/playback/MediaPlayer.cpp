#include "platform/playback/MediaPlayer.h"

#include "base/Async.h"
#include "platform/files/File.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace brumelo {
namespace {

QUrl urlOf(const Path &file)
{
    // Encoded from the bytes, so that a name that is not UTF-8 opens too.
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(file.native()).toPercentEncoding("/"));
}

/// The backend's own texts are English and name its internals.
QString reasonFor(QMediaPlayer::Error error)
{
    switch (error) {
    case QMediaPlayer::ResourceError:
        return "Die Datei konnte nicht abgespielt werden. Sie ist vielleicht beschädigt oder keine Audiodatei.";
    case QMediaPlayer::FormatError:
        return "Dieses Audioformat wird nicht unterstützt.";
    case QMediaPlayer::AccessDeniedError:
        return "Der Zugriff auf die Datei wurde verweigert.";
    default:
        return "Die Datei konnte nicht abgespielt werden.";
    }
}

/// QMediaPlayer loses a seek while it loads and rewinds at the end, so the wanted state is kept here.
class QtMediaPlayer final : public MediaPlayer
{
public:
    ~QtMediaPlayer() override { unload(); }

    void load(const Path &file) override
    {
        unload();
        m_state = State::loading;
        m_backend = std::make_unique<Backend>();
        setVolume(m_volume);

        QMediaPlayer *player = &m_backend->player;
        player->setAudioOutput(&m_backend->output);
        connect(player, &QMediaPlayer::mediaStatusChanged, player,
                fromEventLoop([this](QMediaPlayer::MediaStatus status) { follow(status); }));
        connect(player, &QMediaPlayer::errorOccurred, player,
                [report = fromEventLoop([this](const QString &reason) { fail(reason); })](
                    QMediaPlayer::Error error) { report(reasonFor(error)); });
        try {
            // Our own error says in German why a file does not open.
            File::openForReading(file);
            player->setSource(urlOf(file));
        } catch (const FileError &error) {
            fromEventLoop([this](const QString &reason) { fail(reason); })(error.message());
        }
    }

    void unload() override
    {
        m_backend.reset();
        m_state = State::empty;
        m_isPlaying = false;
        m_restingPosition = 0;
    }

    void play() override
    {
        if (m_state == State::empty || m_state == State::failed)
            return;
        m_isPlaying = true;
        if (m_state == State::ready)
            m_backend->player.play();
        else if (m_state == State::ended)
            fromEventLoop([this](QMediaPlayer::MediaStatus status) {
                if (m_state == State::ended)
                    follow(status);
            })(QMediaPlayer::EndOfMedia);
    }

    void pause() override
    {
        if (std::exchange(m_isPlaying, false) && m_state == State::ready)
            m_backend->player.pause();
    }

    void seek(double position) override
    {
        m_restingPosition = position > 0 ? position : 0;
        if (m_state == State::ready || m_state == State::ended)
            resume();
    }

    void setVolume(double volume) override
    {
        m_volume = volume;
        if (m_backend)
            m_backend->output.setVolume(float(volume));
    }

    double position() const override
    {
        if (m_state != State::ready)
            return m_restingPosition;
        // Until a seek has settled, the player reports 0.
        const qint64 milliseconds = m_backend->player.position();
        return milliseconds > 0 ? double(milliseconds) / 1000 : m_restingPosition;
    }

    double duration() const override
    {
        return m_backend ? double(std::max<qint64>(m_backend->player.duration(), 0)) / 1000 : 0;
    }

    bool isPlaying() const override { return m_isPlaying; }
    bool hasFailed() const override { return m_state == State::failed; }

private:
    enum class State { empty, loading, ready, ended, failed };

    /// One per file, so that nothing of a former file can be reported.
    struct Backend
    {
        QAudioOutput output;
        QMediaPlayer player;
    };

    /// `action` runs later and outside the backend's calls, so it may replace the backend; it is dropped
    /// when the backend is gone by then.
    template <typename Action>
    auto fromEventLoop(Action action) -> decltype(onMainThread(this, action))
    {
        return onMainThread(&m_backend->player, action);
    }

    void follow(QMediaPlayer::MediaStatus status)
    {
        const bool isLoaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
        if (isLoaded && m_state == State::loading) {
            resume();
            emit ready();
        } else if (status == QMediaPlayer::EndOfMedia && m_state != State::failed) {
            m_state = State::ended;
            m_isPlaying = false;
            m_restingPosition = duration();
            emit ended();
        }
    }

    void resume()
    {
        QMediaPlayer &player = m_backend->player;
        // The length of a file without a length header is 0 until it plays, and a seek to its start then
        // ends it. Pausing a stopped player seeks too.
        const bool isUntouched =
            std::exchange(m_state, State::ready) == State::loading && m_restingPosition == 0;
        if (!isUntouched) {
            if (player.playbackState() == QMediaPlayer::StoppedState)
                player.pause();
            player.setPosition(std::llround(m_restingPosition * 1000));
        }
        if (m_isPlaying)
            player.play();
    }

    void fail(const QString &reason)
    {
        if (m_state == State::failed)
            return;
        m_restingPosition = position();
        m_state = State::failed;
        m_isPlaying = false;
        m_backend->player.stop();
        emit failed(reason);
    }

    std::unique_ptr<Backend> m_backend;
    State m_state = State::empty;
    bool m_isPlaying = false;
    /// The target of the last seek, or where playing ended.
    double m_restingPosition = 0;
    double m_volume = 1;
};

} // namespace

std::unique_ptr<MediaPlayer> makeMediaPlayer()
{
    return std::make_unique<QtMediaPlayer>();
}

} // namespace brumelo
