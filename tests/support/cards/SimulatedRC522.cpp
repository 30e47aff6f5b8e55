/*
 * Plays the reader's firmware: comma-separated commands come in as lines, and JSON events go out
 * as lines. `lineReceived` picks the operation, and `perform` announces it, changes the block and
 * reports the card. The public fields steer the answers and may change between commands.
 */
#include "support/cards/SimulatedRC522.h"

#include <QJsonDocument>

namespace brumelo::test {

namespace {

const QByteArray cookie = QByteArray::fromHex("13 37 B3 47");

QByteArray eventLine(const QJsonObject &event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + "\r\n";
}

// Reads the five bytes behind the cookie in order, so the block must hold at least nine. 13 37 B3
// 47 02 01 05 00 00 gives version 2, folder 1 and mode 5.
QJsonObject cardEvent(const QByteArray &block)
{
    QJsonObject event{{"event", "card"},
                      {"uid", "04A1B2C3"},
                      {"cardType", "MIFARE 1KB"},
                      {"brumelo", block.startsWith(cookie)},
                      {"empty", block.count('\0') == block.size()}};
    qsizetype offset = cookie.size();
    for (const char *key : {"version", "folder", "mode", "special", "special2"})
        event[key] = quint8(block[offset++]);
    return event;
}

} // namespace

void SimulatedRC522::portOpened()
{
    // Boot output with bytes that are not UTF-8 and a lone brace: a program has to get past lines
    // that are no events.
    print("rst:0x1 (POWERON_RESET),boot:0x13\r\n\xFF\xFE{\r\n");
}

void SimulatedRC522::lineReceived(const QByteArray &line)
{
    const QByteArrayList words = line.split(',');
    const QByteArray &command = words.first();

    // With protocol 1 and no `greeting`, "HELLO" falls through to the unknown command.
    if (command == "HELLO" && greeting) {
        print(*greeting);
    } else if (command == "HELLO" && protocol > 1) {
        print(eventLine({{"event", "ready"}, {"reader", "RC522"}, {"protocol", protocol}}));
    } else if (command == "READ") {
        perform("read", std::nullopt);
    } else if (command == "WRITE") {
        // "WRITE,1,5" becomes the cookie, 02 01 05 and zeros up to 16 bytes. A word that is no
        // number counts as 0.
        QByteArray written = cookie + '\2';
        for (const QByteArray &number : words.sliced(1))
            written += char(number.toInt());
        perform("write", written.leftJustified(16, '\0'));
    } else if (command == "WRITEHEX" && protocol > 1) {
        perform("write", QByteArray::fromHex(words.value(1)));
    } else if (command == "ERASE" && protocol > 1) {
        perform("erase", QByteArray(16, '\0'));
    } else {
        print(eventLine({{"event", "error"}, {"message", "Unknown command"}}));
    }
}

void SimulatedRC522::perform(const char *operation, const std::optional<QByteArray> &newBlock)
{
    print(eventLine({{"event", "waiting"}, {"operation", operation}}));
    if (!block)
        return;
    // The block changes before the report, so the event shows what the card holds now.
    if (newBlock && !isFaulty)
        block = newBlock;
    print(eventLine(cardEvent(*block)));
}

} // namespace brumelo::test
