/*
 * Talks to contactless cards through a PC/SC service, sending raw command bytes and checking the
 * status word of every response. The public operations put their work on the serial queue, where
 * each opens a card session, picks the commands by the card family found in the ATR, and moves one
 * card block. Failures leave the job as a PCSCError with a German text for the user.
 */
#include "cards/PCSCReader.h"

namespace brumelo {

namespace {

// The first page of the block on an Ultralight card. The read command in readBlock names the same
// page as 08, so both have to change together.
constexpr char firstPage = 8;
constexpr qsizetype pageSize = 4;

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

QString formatUID(const QByteArray &bytes)
{
    return bytes.toHex().toUpper();
}

// An empty reader name never reaches the service; it ends in the same noCard error as a reader
// that gives no session.
std::unique_ptr<SmartCardSession> openCard(SmartCardService &service, const QString &readerName)
{
    auto card = readerName.isEmpty() ? nullptr : service.beginSession(readerName);
    if (!card)
        throw PCSCError::noCard();
    return card;
}

/// Gives the response without its status word.
QByteArray transmit(SmartCardSession &card, const QByteArray &command)
{
    const QByteArray response = card.transmit(command);
    // The status word is the last two bytes, so a shorter response cannot be judged at all. Other
    // than 90 00, the two bytes go into the error: 63 and 00 give "6300".
    if (response.size() < 2)
        throw PCSCError::communication();
    if (!response.endsWith(hex("90 00")))
        throw PCSCError::status(response[response.size() - 2], response.back());
    return response.chopped(2);
}

/// Unlocks block 4 with key A as it leaves the factory.
void authenticate(SmartCardSession &card)
{
    // The key has to be loaded into the reader before the second command can use it for the block.
    transmit(card, hex("FF 82 00 00 06 FF FF FF FF FF FF"));
    transmit(card, hex("FF 86 00 00 05 01 00 04 60 00"));
}

QByteArray readBlock(SmartCardSession &card)
{
    // Ultralight pages are read without a key. Every other family takes the Classic path, also an
    // unsupported one, and a refused command then throws in transmit.
    if (PCSCReader::cardFamily(card.atr()) == CardFamily::ultralight)
        return transmit(card, hex("FF B0 00 08 10"));
    authenticate(card);
    return transmit(card, hex("FF B0 00 04 10"));
}

void writeBlock(SmartCardSession &card, const QByteArray &block)
{
    switch (PCSCReader::cardFamily(card.atr())) {
    case CardFamily::unsupported:
        throw PCSCError::unsupportedCard();
    case CardFamily::ultralight:
        // Each command writes one page of four bytes. A block of 16 bytes takes four commands, for
        // pages 8 to 11, with the bytes from offsets 0, 4, 8 and 12. A failure on a later page
        // leaves the earlier ones written.
        for (int i = 0; i < BrumeloCard::blockSize / pageSize; ++i) {
            transmit(card, hex("FF D6 00") + char(firstPage + i) + char(pageSize)
                               + block.sliced(i * pageSize, pageSize));
        }
        return;
    case CardFamily::mifareClassic:
        authenticate(card);
        transmit(card, hex("FF D6 00 04 10") + block);
        return;
    }
}

} // namespace

PCSCError PCSCError::status(quint8 sw1, quint8 sw2)
{
    return {PCSCErrorCase::status, QString::asprintf("Kartenleser meldet Fehlerstatus %02X%02X.", sw1, sw2)};
}

PCSCError PCSCError::noCard()
{
    return {PCSCErrorCase::noCard, "Lege eine Karte auf den ausgewählten Reader."};
}

PCSCError PCSCError::unsupportedCard()
{
    return {PCSCErrorCase::unsupportedCard, "Dieser Kartentyp wird nicht unterstützt."};
}

PCSCError PCSCError::communication()
{
    return {PCSCErrorCase::communication, "Keine gültige Antwort vom Kartenleser."};
}

PCSCError PCSCError::notErased()
{
    return {PCSCErrorCase::notErased, "Die Karte enthält nach dem Löschen weiterhin Brumelo-Daten."};
}

CardFamily PCSCReader::cardFamily(const QByteArray &atr)
{
    // A contactless storage card of type A; the byte after this marker names the product.
    const QByteArray marker = hex("A0 00 00 03 06 03 00");
    const qsizetype start = atr.indexOf(marker);
    // A marker at the very end of the ATR has no product byte after it, so the read below would go
    // past the end.
    if (start < 0 || start + marker.size() == atr.size())
        return CardFamily::unsupported;

    switch (atr[start + marker.size()]) {
    case 0x01: // Classic 1K
    case 0x02: // Classic 4K
    case 0x26: // Mini
        return CardFamily::mifareClassic;
    case 0x03:
        return CardFamily::ultralight;
    default:
        return CardFamily::unsupported;
    }
}

Task<QStringList> PCSCReader::readerNames()
{
    return m_queue.run([service = m_service] { return service->readerNames(); });
}

Task<PCSCCardResult> PCSCReader::read(QString readerName)
{
    // The job holds its own pointer to the service and a copy of the name, and uses nothing of
    // this object.
    return m_queue.run([service = m_service, readerName] {
        const auto card = openCard(*service, readerName);
        const QString uid = formatUID(transmit(*card, hex("FF CA 00 00 00")));
        return PCSCCardResult{uid, BrumeloCard::fromBytes(readBlock(*card))};
    });
}

Task<> PCSCReader::write(BrumeloCard card, QString readerName)
{
    return m_queue.run([service = m_service, card, readerName] {
        // The temporary session lives until the end of the statement, and so through all commands
        // of the write.
        writeBlock(*openCard(*service, readerName), card.blockData());
    });
}

Task<> PCSCReader::erase(QString readerName)
{
    return m_queue.run([service = m_service, readerName] {
        const auto card = openCard(*service, readerName);
        writeBlock(*card, QByteArray(BrumeloCard::blockSize, '\0'));
        // The read goes through the same session as the write. Only a missing cookie is checked,
        // not that every byte is zero; a block that is too short counts as a failed reading, not
        // as an erased card.
        const QByteArray block = readBlock(*card);
        if (block.size() < BrumeloCard::blockSize)
            throw PCSCError::communication();
        if (block.startsWith(BrumeloCard::cookie))
            throw PCSCError::notErased();
    });
}

} // namespace brumelo
