#pragma once

#include "base/Task.h"
#include "cards/BrumeloCard.h"

class QWidget;

namespace brumelo {

/// The names proposed for a card's dump, on the card screen and for a folder of the library.
QString dumpFileName(const BrumeloCard &card);
QString folderDumpFileName(int folderNumber, PlaybackMode mode);

/// Asks where to put the card's dump and writes it there. False when the user cancelled.
Task<bool> saveDump(QWidget *parent, BrumeloCard card, QString proposedName);

} // namespace brumelo
