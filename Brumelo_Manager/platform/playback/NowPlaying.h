#pragma once

#include <QObject>

#include <memory>

namespace brumelo {

/// Times are seconds.
struct NowPlayingInfo
{
    bool hasTrack = false;
    QString title;
    QString artist;
    double position = 0;
    /// 0 until it is known.
    double duration = 0;
    bool isPlaying = false;

    bool operator==(const NowPlayingInfo &) const = default;
};

/// Tells the desktop what is playing, and passes its media keys on (MPRIS). The desktop learns of the
/// player with its first track. Without a session bus nothing happens.
class NowPlaying : public QObject
{
    Q_OBJECT

public:
    enum class Command { togglePlayPause, play, pause, nextTrack, previousTrack };

    NowPlaying();
    ~NowPlaying() override;

    const NowPlayingInfo &info() const { return m_info; }
    void setInfo(const NowPlayingInfo &info);

signals:
    void commandReceived(brumelo::NowPlaying::Command command);

private:
    class Service;

    NowPlayingInfo m_info;
    std::unique_ptr<Service> m_service;
};

} // namespace brumelo
