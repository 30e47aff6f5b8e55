#pragma once

#include "base/Task.h"
#include "library/cleaning/CleanRecords.h"

class QWidget;

namespace brumelo {

class AppModel;

QString cleanConfirmationMessage(const CleanPreview &preview);

/// Cleans the open library, ejects its card if that is wanted and all went well, and shows the result
/// over `window`.
Task<> startCleanRun(AppModel &app, QWidget &window, bool ejectAfterwards);

} // namespace brumelo
