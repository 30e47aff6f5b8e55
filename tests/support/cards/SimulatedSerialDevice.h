#pragma once

#include "base/Path.h"
#include "platform/files/Descriptor.h"

#include <QSocketNotifier>

namespace brumelo::test {

/// The folder in which simulated devices appear; hand it to `CardModel`.
Path deviceFolder();

/// The far end of a serial port: a pseudo terminal, served by the event loop.
class SimulatedSerialDevice
{
public:
    /// The port appears as `name` in `deviceFolder()`.
    explicit SimulatedSerialDevice(const QString &name);
    virtual ~SimulatedSerialDevice();

    QString port() const { return toText(m_link); }

    void print(const QByteArray &bytes);
    void unplug();

    /// Every byte that was sent to the device so far.
    QByteArray received();

protected:
    virtual void portOpened() {}
    virtual void lineReceived(const QByteArray &) {}

private:
    void receive();

    Path m_link;
    Descriptor m_master;
    /// Held so that the terminal does not hang up while nobody else has it open.
    Descriptor m_slave;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    QByteArray m_received;
    QByteArray m_line;
};

} // namespace brumelo::test
