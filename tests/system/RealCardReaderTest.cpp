/*
 * Drives one PC/SC reader object through the real pcscd, with a simulated card on its virtual
 * reader. The card is a TCP client that answers from the test thread's event loop, so the test
 * must wait in ways that keep that loop running. A daemon has to be up before a card is made,
 * since the card tries to connect just once.
 */
#include "cards/PCSCReader.h"
#include "support/base/Waiting.h"
#include "support/cards/SimulatedCard.h"
#include "system/Guest.h"

#include <QTcpSocket>
#include <QtEndian>

namespace brumelo::test {
namespace {

const QString readerName = "Virtual PCD 00 00";

/// Lies on pcscd's virtual reader for as long as it lives. That reader takes a TCP client for a card.
class VirtualCard : public SimulatedCard
{
public:
    explicit VirtualCard(Type type) : SimulatedCard(type)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { answerFrames(); });
        m_socket.connectToHost(QHostAddress::LocalHost, 0x8C7B);
    }

    /// A mute card hears commands and answers none.
    bool isMute = false;

private:
    void answerFrames()
    {
        while (m_socket.bytesAvailable() >= 2) {
            // Each frame is a two-byte big-endian length and its payload. Peeking leaves the
            // length in the socket, so a frame that arrives in parts is taken whole by a later
            // call: 00 05 waits for 7 bytes.
            const int size = qFromBigEndian<quint16>(m_socket.peek(2).constData());
            if (m_socket.bytesAvailable() < 2 + size)
                return;
            const QByteArray frame = m_socket.read(2 + size).sliced(2);
            if (size > 1) {
                // Runs for a mute card too, since the test looks at the commands it has heard.
                const QByteArray response = respond(frame);
                if (!isMute)
                    send(response);
            } else if (frame == "\4")
                send(atr());
            else
                forgetAuthentication();
        }
    }

    // The length's high byte is fixed at zero, so a frame can carry at most 255 bytes.
    void send(const QByteArray &frame) { m_socket.write(QByteArray(1, '\0') + char(frame.size()) + frame); }

    QTcpSocket m_socket;
};

/// Runs pcscd for as long as it lives.
struct Daemon
{
    Daemon() { asRoot("ip link set lo up; pcscd >/dev/null 2>&1"); }
    // SIGKILL gives pcscd no chance to tidy up, so its folder is removed here before the next
    // start.
    ~Daemon() { asRoot("kill -KILL $(tr -d '\\0' </run/pcscd/pcscd.pid); rm -r /run/pcscd"); }
};

using RealCardReader = GuestTest;

TEST_F(RealCardReader, WritesReadsAndErasesAcrossRestartsOfTheDaemon)
{
    qunsetenv("PCSCLITE_CSOCK_NAME");
    PCSCReader reader(hostSmartCards());
    const BrumeloCard content{7, PlaybackMode::albumRange, 2, 9};
    const auto readError = [&] { return errorOf([&] { await(reader.read(readerName)); }); };

    for (const auto type : {SimulatedCard::Type::classic, SimulatedCard::Type::ntag}) {
        EXPECT_TRUE(waitUntil([&] { return await(reader.readerNames()).isEmpty(); }));
        EXPECT_EQ(readError(), PCSCError::noCard().message());

        const Daemon daemon;
        ASSERT_TRUE(waitUntil([&] { return await(reader.readerNames()).contains(readerName); }));
        EXPECT_EQ(readError(), PCSCError::noCard().message());

        VirtualCard card(type);
        // The connection is made in the background, so a read that succeeds is the sign that the
        // card has arrived.
        ASSERT_TRUE(waitUntil([&] { return readError() == "(no error)"; })) << readError().toStdString();
        await(reader.write(content, readerName));
        EXPECT_EQ(card.block(), content.blockData());

        const PCSCCardResult result = await(reader.read(readerName));
        EXPECT_EQ(result.uid, "04A1B2C3");
        EXPECT_EQ(result.card, content);

        await(reader.erase(readerName));
        EXPECT_EQ(card.block(), QByteArray(16, '\0'));
    }

    // A daemon that goes away in the middle of a write ends it with a text that a parent understands.
    auto daemon = std::make_optional<Daemon>();
    ASSERT_TRUE(waitUntil([&] { return await(reader.readerNames()).contains(readerName); }));
    VirtualCard card(SimulatedCard::Type::ntag);
    ASSERT_TRUE(waitUntil([&] { return readError() == "(no error)"; })) << readError().toStdString();
    // Drops what the reads above sent, so that the next command seen belongs to the write.
    card.takeCommands();
    card.isMute = true;
    auto writing = reader.write(content, readerName);
    ASSERT_TRUE(waitUntil([&] { return !card.takeCommands().isEmpty(); }));
    daemon.reset();
    EXPECT_EQ(errorOf([&] { await(std::move(writing)); }), "Die Verbindung zum Reader wurde unterbrochen.");
}

} // namespace
} // namespace brumelo::test
