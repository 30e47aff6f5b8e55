#pragma once

#include <QString>

namespace brumelo {

/// Some of our texts describe the host as a Mac. This gives `text` with each of those replaced by what
/// is true here. Labels, buttons and prompts call it; code that paints text itself must do so too.
QString hostText(QString text);

enum class SettingsPane { loginItems, fullDiskAccess };

/// A button that leads to a pane of the host's settings is shown only where that pane exists.
bool hostHasSettingsPane(SettingsPane pane);
void openSettingsPane(SettingsPane pane);

} // namespace brumelo
