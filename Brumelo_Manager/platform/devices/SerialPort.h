#pragma once

#include "base/Error.h"
#include "base/Path.h"
#include "platform/files/Descriptor.h"

#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <optional>

namespace brumelo {

/// Where the host lists its devices.
Path hostDeviceFolder();

enum class SerialPortKinds { usb, usbAndBluetooth };

/// The paths of the serial ports in `deviceFolder`, sorted; none when it cannot be read.
QStringList listSerialPorts(const Path &deviceFolder, SerialPortKinds kinds);

enum class SerialPortFailure { open, configure, write };

/// Its message is the system's reason alone; the link that uses the port says the rest.
class SerialPortError : public CasedError<SerialPortFailure>
{
public:
    SerialPortError(SerialPortFailure failure, int errorNumber);

    int errorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

/// A port at 115200 baud, 8N1, that carries lines. It lives on the main thread and never blocks.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    SerialPort();

    /// Closes what was open, and discards whatever the device sent before.
    void open(const QString &path);
    void close();

    bool isOpen() const { return m_descriptor.isOpen(); }
    std::optional<QString> path() const { return m_path; }

    /// Differs after every opening and closing, so that a task can tell whether the connection it
    /// started on is still the current one.
    quint64 generation() const { return m_generation; }

    void write(QByteArrayView bytes);

signals:
    /// Without its line feed. More than 4096 bytes without one are dropped as noise.
    void lineReceived(const QByteArray &line);

    /// The device went away; the port is closed by then.
    void unplugged();

private:
    void receive();
    std::optional<QByteArray> readLine();

    Descriptor m_descriptor;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    std::optional<QString> m_path;
    QByteArray m_buffer;
    quint64 m_generation = 0;
};

} // namespace brumelo
