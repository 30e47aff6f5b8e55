/*
 * Runs the serial connection to the box: it opens the port, collects the startup lines into a
 * report, and sends keys as lines of text. Key sequences are timed by pauses, and the same pause
 * notices when the connection changes underneath it. Port errors are turned into SerialErrors on
 * the way out.
 */
#include "cards/box/BrumeloSerialService.h"

#include "base/Async.h"

namespace brumelo {

namespace {
constexpr std::chrono::seconds startupWindow(3);
}

BrumeloSerialService::BrumeloSerialService()
{
    QObject::connect(&m_port, &SerialPort::unplugged, this, &BrumeloSerialService::unplugged);
}

QStringList BrumeloSerialService::availablePorts(const Path &deviceFolder)
{
    return listSerialPorts(deviceFolder, SerialPortKinds::usbAndBluetooth);
}

Task<StartupReport> BrumeloSerialService::connect(QString port)
{
    try {
        m_port.open(port);
    } catch (const SerialPortError &error) {
        throw error.errorCase() == SerialPortFailure::open ? SerialError::open(port, error.message())
                                                           : SerialError::configure();
    }

    StartupReport report;
    // Declared after the report so that it is destroyed first, which ends the signal connection
    // before the report it writes to is gone.
    const QObject listener;
    QObject::connect(&m_port, &SerialPort::lineReceived, &listener,
                     [&report](const QByteArray &line) { report.addLine(line); });
    co_await pause(startupWindow);
    co_return report;
}

void BrumeloSerialService::disconnect()
{
    m_port.close();
}

void BrumeloSerialService::send(int key)
{
    if (!m_port.isOpen())
        throw SerialError::disconnected();
    try {
        // Each key is a decimal number on its own line, so the key -4 goes out as "-4" and a line
        // feed.
        m_port.write(QByteArray::number(key) + '\n');
    } catch (const SerialPortError &error) {
        throw SerialError::io(error.message());
    }
}

Task<> BrumeloSerialService::send(KeySequence sequence, std::stop_token stop)
{
    // Without this check, a stop requested beforehand would still let the first key out.
    throwIfStopped(stop);
    for (const KeyPress &press : sequence) {
        send(press.key);
        co_await pause(press.pause, stop);
    }
}

Task<> BrumeloSerialService::pause(std::chrono::milliseconds duration, std::stop_token stop)
{
    // Remembered before the wait and compared after it, so a port that was closed and reopened
    // meanwhile also counts as disconnected, although it is open again.
    const quint64 generation = m_port.generation();
    co_await delay(duration, stop);
    if (m_port.generation() != generation)
        throw SerialError::disconnected();
}

} // namespace brumelo
