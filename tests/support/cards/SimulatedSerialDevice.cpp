/*
 * Gives a simulated device a real terminal that programs can open through a link in the device
 * folder. Incoming bytes reach `receive` from the event loop or from `received`, and subclasses
 * answer through `portOpened` and `lineReceived`.
 */
#include "support/cards/SimulatedSerialDevice.h"

#include "platform/files/Files.h"
#include "support/platform/Sandbox.h"

#include <fcntl.h>
#include <sys/ioctl.h>

namespace brumelo::test {

Path deviceFolder()
{
    return scratch("dev");
}

SimulatedSerialDevice::SimulatedSerialDevice(const QString &name)
    : m_link(deviceFolder() / name), m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
{
    // In packet mode we hear of the flush with which a program starts to use the port.
    int packetMode = 1;
    // The terminal must be unlocked before its other end can be opened.
    if (::unlockpt(m_master.get()) != 0 || ::ioctl(m_master.get(), TIOCPKT, &packetMode) != 0)
        throw std::runtime_error("No pseudo terminal.");
    const char *terminal = ::ptsname(m_master.get());
    m_slave = Descriptor(::open(terminal, O_RDWR | O_NOCTTY | O_CLOEXEC));
    createDirectories(deviceFolder());
    std::filesystem::create_symlink(terminal, m_link);

    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { receive(); });
    m_notifier.setSocket(m_master.get());
    m_notifier.setEnabled(true);
}

SimulatedSerialDevice::~SimulatedSerialDevice()
{
    unplug();
}

void SimulatedSerialDevice::print(const QByteArray &bytes)
{
    EXPECT_EQ(::write(m_master.get(), bytes.constData(), bytes.size()), bytes.size());
}

void SimulatedSerialDevice::unplug()
{
    // The notifier stops first, so that it never watches a closed descriptor.
    m_notifier.setEnabled(false);
    m_master = Descriptor();
    removeQuietly(m_link);
}

QByteArray SimulatedSerialDevice::received()
{
    // Fetches what is still waiting, so the caller need not run the event loop first.
    receive();
    return m_received;
}

void SimulatedSerialDevice::receive()
{
    std::array<char, 1024> packet{};
    // The descriptor does not block, so the loop ends once nothing is waiting. In packet mode the
    // first byte of each read is a status and the rest is data; a packet of size 1 carries status
    // only.
    for (ssize_t size = 0; (size = ::read(m_master.get(), packet.data(), packet.size())) > 0;) {
        if (packet[0] & TIOCPKT_FLUSHREAD)
            portOpened();
        for (const char byte : std::span(packet).subspan(1, size - 1)) {
            m_received += byte;
            // `m_line` keeps an unfinished line across packets, and is emptied before the handler
            // runs.
            if (byte == '\n')
                lineReceived(std::exchange(m_line, {}));
            else
                m_line += byte;
        }
    }
}

} // namespace brumelo::test
