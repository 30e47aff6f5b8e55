#pragma once

#include "platform/host/UserDefaults.h"

/// What the library screen remembers between runs.
namespace brumelo::librarySettings {

inline const Setting<double> folderSidebarWidth{"library.folderSidebarWidth", 285};
inline const Setting<double> trackActionsWidth{"library.trackActionsWidth", 230};

/// "number", "name", "size" or "modified", for folders and collections alike.
inline const Setting<QString> folderSortOption{"library.folderSortOption", "number"};
inline const Setting<bool> folderSortAscending{"library.folderSortAscending", true};

/// "otherMedia" is the archive; anything else stands for the card's contents.
inline const Setting<QString> mediaTab{"library.mediaTab", "sdCard"};

} // namespace brumelo::librarySettings
