#pragma once

#include "base/Path.h"

#include <QObject>

#include <memory>

namespace brumelo {

/// Plays one audio file at a time. Times are seconds. Used on the main thread.
///
/// Signals come from the event loop, never from within a call, and only for the file loaded last.
class MediaPlayer : public QObject
{
    Q_OBJECT

public:
    /// Replaces the file and stands at 0; `ready` or `failed` follows. `play`, `pause` and `seek` may be
    /// called at once: they take effect when the file is ready.
    virtual void load(const Path &file) = 0;

    /// Stops and closes the file, so that its volume can be ejected.
    virtual void unload() = 0;

    /// At the end of the file it ends again at once. Does nothing without a file or after a failure.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double position) = 0;

    /// From 0 to 1, as a slider shows it. Holds across files.
    virtual void setVolume(double volume) = 0;

    /// Not announced: read it on a timer. After `seek` it is the target at once.
    virtual double position() const = 0;

    /// 0 until it is known.
    virtual double duration() const = 0;

    /// From `play` until `pause`, the end, a failure or another file.
    virtual bool isPlaying() const = 0;
    virtual bool hasFailed() const = 0;

signals:
    void ready();
    void ended();

    /// While loading or playing. `reason` may be empty.
    void failed(const QString &reason);
};

/// The host's player. It is cheap: the sound system is opened with the first file.
std::unique_ptr<MediaPlayer> makeMediaPlayer();

} // namespace brumelo
