/*
 * Plays a card reader and its card in memory, answering the commands that a PC/SC program sends.
 * `beginSession` hands out a `Session`, which passes each command to `SimulatedCard::respond`. The
 * answer depends on the card's type, the loaded key and the authenticated sector. Service and card
 * each guard their state with a mutex of their own.
 */
#include "support/cards/SimulatedCard.h"

namespace brumelo::test {

namespace {

const QByteArray success = QByteArray::fromHex("90 00");
const QByteArray refusal = QByteArray::fromHex("63 00");

// Shares ownership of the card, so a session outlives `removeCard` or another `place` and goes on
// talking to the card it began with. The counter belongs to the service, which must therefore
// outlive its sessions.
class Session : public SmartCardSession
{
public:
    Session(std::shared_ptr<SimulatedCard> card, std::atomic<int> &openSessions)
        : m_card(std::move(card)), m_openSessions(openSessions)
    {
        EXPECT_EQ(++m_openSessions, 1) << "Card sessions overlap.";
        // Each session has to authenticate anew, but a key loaded earlier stays loaded.
        m_card->forgetAuthentication();
    }

    ~Session() override { --m_openSessions; }

    QByteArray atr() const override { return m_card->atr(); }
    QByteArray transmit(const QByteArray &command) override { return m_card->respond(command); }

private:
    std::shared_ptr<SimulatedCard> m_card;
    std::atomic<int> &m_openSessions;
};

} // namespace

SimulatedCard::SimulatedCard(Type type, const QByteArray &block, QByteArray uid)
    : m_type(type), m_uid(std::move(uid)), m_memory(1024, '\0')
{
    // `blockOffset` reads `m_type`, which is already set here. An empty block leaves the memory
    // all zero.
    m_memory.replace(blockOffset(), block.size(), block);
}

QByteArray SimulatedCard::atr() const
{
    const QByteArray atr =
        QByteArray::fromHex("3B 8F 80 01 80 4F 0C A0 00 00 03 06 03 00") + char(m_type) + QByteArray(4, '\0');
    // The check byte is the XOR of all bytes but the first. For a Classic card it is 6A.
    return atr + std::accumulate(atr.begin() + 1, atr.end(), char(0), std::bit_xor<char>());
}

QByteArray SimulatedCard::respond(const QByteArray &command)
{
    const std::lock_guard lock(m_mutex);
    m_commands.append(command.toHex(' ').toUpper());
    // A command is class, instruction, two parameters, length and data, so it needs at least five
    // bytes. The second parameter is the block or page, and four Classic blocks make a sector:
    // block 4 lies in sector 1.
    const quint8 instruction = command[1];
    const quint8 unit = command[3];
    const quint8 length = command[4];
    const QByteArray data = command.sliced(5);
    const bool isAccessible = m_type == Type::ntag || m_authenticatedSector == unit / 4;

    if (instruction == 0xCA)
        return m_uid + success;
    if (instruction == 0x82) {
        m_loadedKey = data;
        return success;
    }
    if (instruction == 0x86 && m_type == Type::classic && m_loadedKey == QByteArray(6, '\xFF')) {
        // The third data byte names the block to authenticate. This opens its whole sector and
        // closes the one before.
        m_authenticatedSector = data[2] / 4;
        return success;
    }
    // NTAG page 8 starts at 8 * 4 = 32, and a read of 16 bytes runs on through page 11.
    if (instruction == 0xB0 && isAccessible)
        return m_memory.mid(unit * unitSize(), length) + success;
    // A write covers exactly one unit, so 16 bytes take one command on a Classic card but four on
    // an NTAG.
    if (instruction == 0xD6 && isAccessible && length == unitSize() && data.size() == length) {
        if (!m_dropsWrites)
            m_memory.replace(unit * unitSize(), length, data);
        return success;
    }
    return refusal;
}

void SimulatedCard::forgetAuthentication()
{
    const std::lock_guard lock(m_mutex);
    m_authenticatedSector = -1;
}

void SimulatedCard::dropWrites()
{
    const std::lock_guard lock(m_mutex);
    m_dropsWrites = true;
}

QByteArray SimulatedCard::block() const
{
    const std::lock_guard lock(m_mutex);
    return m_memory.sliced(blockOffset(), 16);
}

QStringList SimulatedCard::takeCommands()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_commands, {});
}

void SimulatedSmartCards::setReaderNames(const QStringList &names)
{
    const std::lock_guard lock(m_mutex);
    m_readerNames = names;
}

std::shared_ptr<SimulatedCard> SimulatedSmartCards::place(SimulatedCard::Type type, const QByteArray &block,
                                                          const QByteArray &uid)
{
    const std::lock_guard lock(m_mutex);
    m_card = std::make_shared<SimulatedCard>(type, block, uid);
    return m_card;
}

void SimulatedSmartCards::removeCard()
{
    const std::lock_guard lock(m_mutex);
    m_card.reset();
}

QStringList SimulatedSmartCards::readerNames()
{
    const std::lock_guard lock(m_mutex);
    return m_readerNames;
}

std::unique_ptr<SmartCardSession> SimulatedSmartCards::beginSession(const QString &name)
{
    const std::lock_guard lock(m_mutex);
    // A null session stands for both an empty reader and an unknown reader name.
    if (!m_card || !m_readerNames.contains(name))
        return nullptr;
    return std::make_unique<Session>(m_card, m_openSessions);
}

} // namespace brumelo::test
