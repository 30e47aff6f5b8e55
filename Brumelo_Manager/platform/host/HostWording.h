#pragma once

#include <QString>

namespace brumelo {

/// Some of our texts describe the host as a Mac, and the program as an app bundle that carries its
/// tools. This gives `text` with each of those replaced by what is true here. Labels, buttons and
/// prompts call it, and so does what names the host to a web service; code that paints text itself
/// must do so too.
QString hostText(QString text);

enum class SettingsPane { loginItems, fullDiskAccess };

/// A button that leads to a pane of the host's settings is shown only where that pane exists.
bool hostHasSettingsPane(SettingsPane pane);
void openSettingsPane(SettingsPane pane);

} // namespace brumelo
