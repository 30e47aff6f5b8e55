/*
 * Turns a JSON event of the RC522 reader into a card result, putting the single numbers back into
 * the byte layout of a card so that BrumeloCard can decode them.
 */
#include "cards/rc522/RC522CardResult.h"

#include <cmath>

namespace brumelo {

namespace {

std::optional<BrumeloCard> cardIn(const QJsonObject &event)
{
    QByteArray block = BrumeloCard::cookie.toByteArray();
    // The order is that of the bytes after the cookie and must stay so. One missing or non-numeric
    // value means no card.
    for (const char *key : {"version", "folder", "mode", "special", "special2"}) {
        const QJsonValue value = event[key];
        if (!value.isDouble())
            return std::nullopt;
        // The low eight bits, also of a number too large for any integer type.
        block += char(int(std::fmod(value.toDouble(), 256)));
    }
    return BrumeloCard::fromBytes(block);
}

} // namespace

std::optional<RC522CardResult> RC522CardResult::fromEvent(const QJsonObject &event)
{
    if (!event["uid"].isString())
        return std::nullopt;

    // Missing flags count as false. The flag is kept apart from the card, so it stays true when
    // decoding fails.
    const bool isBrumelo = event["brumelo"].toBool();
    return RC522CardResult{
        .uid = event["uid"].toString(),
        .cardType = event["cardType"].toString("Unbekannt"),
        .card = isBrumelo ? cardIn(event) : std::nullopt,
        .isBrumelo = isBrumelo,
        .isEmpty = event["empty"].toBool(),
    };
}

} // namespace brumelo
