#pragma once

#include "appmodel/AppModel.h"
#include "cards/CardRoute.h"

namespace brumelo {

/// What is known about the last card on a reader. Only the RC522 names a type.
using LastRead = RC522CardResult;

/// Each works the route's device and reports its success in the status bar, also when the screen that
/// started it is gone by then. The box can neither read nor erase.
Task<LastRead> readCard(AppModel &app, CardRoute route);
Task<LastRead> programCard(AppModel &app, CardRoute route, BrumeloCard card);
Task<LastRead> eraseCard(AppModel &app, CardRoute route);

/// Like `programCard`, for a folder of the library; gives the text for the result line.
Task<QString> programFolderCard(AppModel &app, CardRoute route, BrumeloCard card, int folderNumber);

/// The card that lies on the PC/SC reader; without a UID when none can be read.
Task<PCSCCardResult> peekAtCard(CardModel &cards);

} // namespace brumelo
