#pragma once

#include <QStringList>

namespace brumelo {

/// What operating systems leave on volumes.
const QStringList &systemMetadataNames();

/// Whether an entry of this name is litter that never counts as content: one of `systemMetadataNames`,
/// a "._" companion, or a user's Trash (".Trash-1000"). Names compare exactly.
bool isSystemMetadata(const QString &name);

/// The same for every spelling that a card's file system takes for one of them: "THUMBS.DB",
/// "Thumbs.db." and "SYSTEM VOLUME INFORMATION" are the system's entries there.
bool isSystemMetadataOnCard(const QString &name);

} // namespace brumelo
