#pragma once

#include "cards/BrumeloCard.h"

#include <QJsonObject>

namespace brumelo {

/// What the RC522 reader found on a card.
struct RC522CardResult
{
    QString uid;
    QString cardType;
    std::optional<BrumeloCard> card;
    /// True also when the mode is one that we do not know, and `card` is therefore empty.
    bool isBrumelo = false;
    bool isEmpty = false;

    /// From a "card" event; nothing when that lacks the UID.
    static std::optional<RC522CardResult> fromEvent(const QJsonObject &event);

    bool operator==(const RC522CardResult &) const = default;
};

} // namespace brumelo
