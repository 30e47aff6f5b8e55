#pragma once

#include "base/Task.h"
#include "cards/box/AdminMenu.h"
#include "cards/box/StartupReport.h"
#include "platform/devices/SerialPort.h"

#include <stop_token>

namespace brumelo {

/// The link to the box over USB serial. Failures are `SerialError`s.
class BrumeloSerialService : public QObject
{
    Q_OBJECT

public:
    BrumeloSerialService();

    static QStringList availablePorts(const Path &deviceFolder);

    /// Opens the port and listens to the box for three seconds. What it prints later is discarded.
    Task<StartupReport> connect(QString port);
    void disconnect();

    /// Set from the moment the port is open, while `connect` still listens.
    std::optional<QString> openPort() const { return m_port.path(); }

    void send(int key);

    /// Sends the keys with their pauses. The box does not answer, so success only means that all were
    /// sent. A stop, or the end of the connection, ends the sequence at the pause it is in.
    Task<> send(KeySequence sequence, std::stop_token stop = {});

signals:
    void unplugged();

private:
    Task<> pause(std::chrono::milliseconds duration, std::stop_token stop = {});

    SerialPort m_port;
};

} // namespace brumelo
