/*
 * Publishes the current track on the session bus and turns the desktop's calls into
 * `commandReceived`. `setInfo` stores the state and, when more than the position has changed, has
 * the `Service` announce status and metadata, creating it first if needed. The two adaptors hang
 * on that service, and the player's one reads `NowPlaying::info()` at each request, so a read
 * between announcements still gives the latest stored state. Times are seconds in `NowPlayingInfo`
 * and whole microseconds on the bus.
 */
#include "platform/playback/NowPlaying.h"

#include "base/Text.h"
#include "base/Uuid.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <cmath>

namespace brumelo {

namespace mpris {

constexpr char serviceName[] = "org.mpris.MediaPlayer2.brumelo";
constexpr char objectPath[] = "/org/mpris/MediaPlayer2";

// Rounds instead of cutting off: 1.5 becomes 1500000, and 2.0000007 becomes 2000001, not 2000000.
qlonglong microseconds(double seconds)
{
    return std::llround(seconds * 1e6);
}

QString playbackStatusOf(const NowPlayingInfo &info)
{
    // The track is asked for first, so `isPlaying` counts for nothing without one.
    return !info.hasTrack ? "Stopped" : info.isPlaying ? "Playing" : "Paused";
}

QVariantMap metadataOf(const NowPlayingInfo &info)
{
    if (!info.hasTrack)
        return {};
    // An object path takes only letters, digits and underscores between its slashes, so title and
    // artist go in as a decimal hash. With the fixed seed 0, the same pair gives the same path
    // each time, and a duration that becomes known later does not look like another track.
    const QDBusObjectPath id(
        formatted("/app/vorlix/brumelo/track/%1", qHashMulti(0, info.title, info.artist) >> 1));
    QVariantMap metadata{{"mpris:trackid", QVariant::fromValue(id)},
                         {"xesam:title", info.title},
                         {"xesam:artist", QStringList{info.artist}}};
    // While the duration is unknown the entry is left out, so that no desktop shows a track of
    // length 0.
    if (info.duration > 0)
        metadata.insert("mpris:length", microseconds(info.duration));
    return metadata;
}

class Application : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)

public:
    explicit Application(QObject *object) : QDBusAbstractAdaptor(object) {}

private:
    static QString identity() { return "Brumelo Manager"; }
    static QString desktopEntry() { return "app.vorlix.brumelo"; }
    static bool no() { return false; }
    static QStringList none() { return {}; }
};

// Qt exports the properties and public slots under their C++ names, so these names are the bus
// interface: renaming one breaks the callers.
class Player : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanControl READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanSeek READ no)

public:
    Player(QObject *object, NowPlaying &owner) : QDBusAbstractAdaptor(object), m_owner(owner) {}

public slots:
    void PlayPause() { emit m_owner.commandReceived(NowPlaying::Command::togglePlayPause); }
    void Play() { emit m_owner.commandReceived(NowPlaying::Command::play); }
    void Pause() { emit m_owner.commandReceived(NowPlaying::Command::pause); }
    // `Command` has no stop, so the track stays loaded and the status becomes "Paused", not
    // "Stopped".
    void Stop() { Pause(); }
    void Next() { emit m_owner.commandReceived(NowPlaying::Command::nextTrack); }
    void Previous() { emit m_owner.commandReceived(NowPlaying::Command::previousTrack); }

private:
    QString playbackStatus() const { return playbackStatusOf(m_owner.info()); }
    QVariantMap metadata() const { return metadataOf(m_owner.info()); }
    qlonglong position() const { return microseconds(m_owner.info().position); }
    static double rate() { return 1; }
    // Does not depend on the state, so a command can also arrive while `hasTrack` is false.
    static bool yes() { return true; }
    static bool no() { return false; }

    NowPlaying &m_owner;
};

/// A connection of its own, so that closing it takes the player's name off the bus.
QDBusConnection connectToSessionBus()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // The connection needs a new name each time: for a name in use, Qt hands back the existing
    // connection, and closing that would cut off its other users.
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, newUuidText())
                             : QDBusConnection::connectToBus(address, newUuidText());
}

} // namespace mpris

class NowPlaying::Service : public QObject
{
public:
    explicit Service(NowPlaying &owner) : m_bus(mpris::connectToSessionBus())
    {
        // The adaptors are attached before the object is registered, so that it never stands on
        // the bus without its interfaces. As children of the service they are deleted with it.
        new mpris::Application(this);
        new mpris::Player(this, owner);
        // The name is requested only once the object is there to answer. If another instance holds
        // the plain name, this one adds its process ID, as in
        // `org.mpris.MediaPlayer2.brumelo.instance4711`.
        if (m_bus.registerObject(mpris::objectPath, this) && !m_bus.registerService(mpris::serviceName))
            m_bus.registerService(
                formatted("%1.instance%2", mpris::serviceName, QCoreApplication::applicationPid()));
    }

    ~Service() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    void announce(const NowPlayingInfo &info)
    {
        const QVariantMap changed{{"PlaybackStatus", mpris::playbackStatusOf(info)},
                                  {"Metadata", mpris::metadataOf(info)}};
        // Qt does not send this signal for an adaptor's properties, so it is built by hand. The
        // last argument, the list of properties changed without a value, is empty because both
        // values are sent along.
        m_bus.send(QDBusMessage::createSignal(mpris::objectPath, "org.freedesktop.DBus.Properties",
                                              "PropertiesChanged")
                   << QString("org.mpris.MediaPlayer2.Player") << changed << QStringList());
    }

private:
    QDBusConnection m_bus;
};

NowPlaying::NowPlaying() = default;
// Defined here because `unique_ptr` needs the complete `Service` to delete it, and the header only
// declares that class.
NowPlaying::~NowPlaying() = default;

void NowPlaying::setInfo(const NowPlayingInfo &info)
{
    // Desktops ask for the position when they need it; it is never announced.
    m_info.position = info.position;
    // The position was made equal above, so a step from 12.5 to 13 seconds alone ends here,
    // already stored for the next read. An info that still equals the default one ends here too,
    // before any connection is opened.
    if (std::exchange(m_info, info) == info)
        return;
    if (!m_service)
        m_service = std::make_unique<Service>(*this);
    m_service->announce(info);
}

} // namespace brumelo

#include "NowPlaying.moc"
