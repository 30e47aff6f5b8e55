#pragma once

#include <QString>

namespace brumelo {

/// Some of our texts describe the host as a Mac, and the program as an app bundle that carries its
/// tools. This gives `text` with each of those replaced by what is true here.
///
/// It is called where such a text is made, around its literal, and never on what is shown: a name or
/// a tag that the user wrote stays as it is, also inside one of our texts. So fill in names after:
///
///     formatted(hostText("… auf diesem Mac. …%1…"), name)
QString hostText(QString text);

enum class SettingsPane { loginItems, fullDiskAccess };

/// A button that leads to a pane of the host's settings is shown only where that pane exists.
bool hostHasSettingsPane(SettingsPane pane);
void openSettingsPane(SettingsPane pane);

} // namespace brumelo
