/*
 * Finds serial ports by their device names and runs one open port as a stream of lines. `open`
 * sets the port up and hands its descriptor to the notifier, which then has `receive` add what
 * arrives to `m_buffer`, from where `readLine` takes the complete lines. `close` resets all of
 * this state; `open` runs it first, and `receive` runs it when the device is gone.
 */
#include "platform/devices/SerialPort.h"

#include "platform/files/FileInfo.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <termios.h>

namespace brumelo {

namespace {

// Compared only after the complete lines are taken out, so it limits the unfinished rest: 4096
// bytes are kept, 4097 are dropped.
constexpr qsizetype longestLine = 4096;

QString reasonFor(int errorNumber)
{
    // By far the most common failure, and its remedy is not obvious.
    if (errorNumber == EACCES)
        return "Keine Berechtigung. Dein Benutzerkonto muss zur Gruppe „dialout“ gehören.";
    return qt_error_string(errorNumber);
}

bool configure(int descriptor)
{
    termios attributes{};
    if (::tcgetattr(descriptor, &attributes) != 0)
        return false;
    // This leaves VMIN at 1, so that a read gives 0 only once the device is gone.
    ::cfmakeraw(&attributes);
    ::cfsetspeed(&attributes, B115200);
    // CSIZE is a mask of several bits, so it is cleared before CS8 goes in.
    attributes.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB);
    // CLOCAL ignores the modem's control lines, so that a device without a carrier signal works
    // too.
    attributes.c_cflag |= CS8 | CREAD | CLOCAL;
    return ::tcsetattr(descriptor, TCSANOW, &attributes) == 0;
}

} // namespace

Path hostDeviceFolder()
{
    return "/dev";
}

QStringList listSerialPorts(const Path &deviceFolder, SerialPortKinds kinds)
{
    QStringList ports;
    try {
        for (const DirectoryEntry &entry : listDirectory(deviceFolder)) {
            if (entry.name.startsWith("ttyUSB") || entry.name.startsWith("ttyACM")
                || (kinds == SerialPortKinds::usbAndBluetooth && entry.name.startsWith("rfcomm")))
                ports.append(toText(entry.path));
        }
    } catch (const FileError &) {
        return {};
    }
    return ports;
}

SerialPortError::SerialPortError(SerialPortFailure failure, int errorNumber)
    : CasedError(failure, reasonFor(errorNumber)), m_errorNumber(errorNumber)
{
}

SerialPort::SerialPort()
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &SerialPort::receive);
}

void SerialPort::open(const QString &path)
{
    // This also counts up `m_generation`, and if a step below throws, the port stays closed.
    close();
    Descriptor descriptor(::open(toPath(path).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor.isOpen())
        throw SerialPortError(SerialPortFailure::open, errno);
    if (!configure(descriptor.get()))
        throw SerialPortError(SerialPortFailure::configure, errno);
    ::tcflush(descriptor.get(), TCIOFLUSH);

    // The members change only from here on. Until then the local descriptor closes itself on an
    // exception.
    m_descriptor = std::move(descriptor);
    m_path = path;
    m_notifier.setSocket(m_descriptor.get());
    m_notifier.setEnabled(true);
}

void SerialPort::close()
{
    // The notifier stops before its descriptor closes, since the system may soon give the same
    // number to another file.
    m_notifier.setEnabled(false);
    m_descriptor = Descriptor();
    m_path.reset();
    m_buffer.clear();
    ++m_generation;
}

void SerialPort::write(QByteArrayView bytes)
{
    // The descriptor does not block, so a full output queue gives EAGAIN, which is thrown like
    // other errors. Some of the bytes may be sent by then.
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(m_descriptor.get(), bytes.data(), bytes.size());
        if (written >= 0)
            bytes = bytes.sliced(written);
        else if (errno != EINTR)
            throw SerialPortError(SerialPortFailure::write, errno);
    }
}

// One read for each turn of the event loop, so that a chattering device cannot starve the window.
void SerialPort::receive()
{
    std::array<char, 1024> chunk{};
    const ssize_t count = ::read(m_descriptor.get(), chunk.data(), chunk.size());
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (count <= 0) {
        close();
        emit unplugged();
        return;
    }

    m_buffer.append(chunk.data(), count);
    // One chunk can end several lines: "ab\ncd\ne" emits "ab" and "cd" and leaves "e" for the next
    // read.
    while (const auto line = readLine())
        emit lineReceived(*line);
    if (m_buffer.size() > longestLine)
        m_buffer.clear();
}

std::optional<QByteArray> SerialPort::readLine()
{
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    QByteArray line = m_buffer.first(end);
    // Only the line feed goes; a carriage return before it stays in the line.
    m_buffer.remove(0, end + 1);
    return line;
}

} // namespace brumelo
