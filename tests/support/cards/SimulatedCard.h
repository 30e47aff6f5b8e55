#pragma once

#include "platform/devices/SmartCard.h"

#include <mutex>

namespace brumelo::test {

/// An NFC card as a contactless PC/SC reader presents it. Usable from any thread.
class SimulatedCard
{
public:
    /// The values are the card names in the answer to reset.
    enum class Type : char { classic = 0x01, ntag = 0x03, other = 0x04 };

    explicit SimulatedCard(Type type, const QByteArray &block = {},
                           QByteArray uid = QByteArray::fromHex("04A1B2C3"));

    QByteArray atr() const;

    /// A Classic card refuses its memory until the sector has been authenticated.
    QByteArray respond(const QByteArray &command);
    void forgetAuthentication();

    /// From now on writes are acknowledged but not stored.
    void dropWrites();

    /// Classic block 4, or NTAG pages 8 to 11.
    QByteArray block() const;

    /// Those since the last call, each as "FF CA 00 00 00".
    QStringList takeCommands();

private:
    qsizetype unitSize() const { return m_type == Type::ntag ? 4 : 16; }
    qsizetype blockOffset() const { return m_type == Type::ntag ? 32 : 64; }

    const Type m_type;
    const QByteArray m_uid;
    mutable std::mutex m_mutex;
    QByteArray m_memory;
    QByteArray m_loadedKey;
    int m_authenticatedSector = -1;
    bool m_dropsWrites = false;
    QStringList m_commands;
};

/// One PC/SC reader, at first without a card. Two sessions at once fail the test.
class SimulatedSmartCards : public SmartCardService
{
public:
    static constexpr auto readerName = "ACS ACR122U 00 00";

    void setReaderNames(const QStringList &names);

    std::shared_ptr<SimulatedCard> place(SimulatedCard::Type type, const QByteArray &block = {},
                                         const QByteArray &uid = QByteArray::fromHex("04A1B2C3"));
    void removeCard();

    QStringList readerNames() override;
    std::unique_ptr<SmartCardSession> beginSession(const QString &name) override;

private:
    std::mutex m_mutex;
    QStringList m_readerNames{readerName};
    std::shared_ptr<SimulatedCard> m_card;
    std::atomic<int> m_openSessions = 0;
};

} // namespace brumelo::test
