#pragma once

#include "cards/CardModel.h"
#include "cards/CardRoute.h"
#include "cardui/content/CardDraft.h"
#include "widgets/controls/Pickers.h"

/// What the card screen and the folder card writer both know about the three routes.
namespace brumelo {

/// Its indices are those of `allCardRoutes`.
SegmentedPicker *routePicker(const QString &accessibleName);
QString routeHint(CardRoute route);

bool isRouteReady(const CardModel &cards, CardRoute route);

/// Whether the card is one that an RC522 reader with protocol 1 cannot write.
bool needsNewerFirmware(const CardModel &cards, CardRoute route, const CardDraft &draft);

/// Whether the route's device is ready, free, and able to write this kind of card.
bool canWrite(const CardModel &cards, CardRoute route, const CardDraft &draft);

/// The RC522 acts on whichever card comes next, so only that route asks; the others agree at once.
Task<bool> confirmOverwrite(QWidget *parent, CardRoute route);
Task<bool> confirmErase(QWidget *parent, CardRoute route);

} // namespace brumelo
