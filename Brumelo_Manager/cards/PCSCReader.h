#pragma once

#include "base/SerialQueue.h"
#include "cards/BrumeloCard.h"
#include "platform/devices/SmartCard.h"

namespace brumelo {

enum class PCSCErrorCase { status, noCard, unsupportedCard, communication, notErased };

class PCSCError : public CasedError<PCSCErrorCase>
{
public:
    static PCSCError status(quint8 sw1, quint8 sw2);
    static PCSCError noCard();
    static PCSCError unsupportedCard();
    static PCSCError communication();
    static PCSCError notErased();

private:
    using CasedError::CasedError;
};

struct PCSCCardResult
{
    QString uid;
    /// Nothing for a blank or foreign card.
    std::optional<BrumeloCard> card;
};

enum class CardFamily { mifareClassic, ultralight, unsupported };

/// Reads and writes cards on a contactless PC/SC reader such as the ACR122U. Operations run in the
/// background, one at a time, each in a card session of its own.
class PCSCReader
{
public:
    explicit PCSCReader(std::shared_ptr<SmartCardService> service) : m_service(std::move(service)) {}

    static CardFamily cardFamily(const QByteArray &atr);

    Task<QStringList> readerNames();
    Task<PCSCCardResult> read(QString readerName);
    Task<> write(BrumeloCard card, QString readerName);

    /// Writes zeros, and reads back to see that they took.
    Task<> erase(QString readerName);

private:
    std::shared_ptr<SmartCardService> m_service;
    SerialQueue m_queue;
};

} // namespace brumelo
