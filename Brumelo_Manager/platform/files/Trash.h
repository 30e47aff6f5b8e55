#pragma once

#include "base/Path.h"

namespace brumelo {

struct TrashedItem
{
    Path originalPath;
    Path pathInTrash;
};

/// Moves a file or folder to the freedesktop Trash of its volume. When that fails, a `FileError` is
/// thrown and the item stays where it is: nothing is ever deleted instead.
TrashedItem moveToTrash(const Path &path);

/// The folders whose entries the move changed: where the item was, the Trash's two, and the one that holds
/// those, which the first move there made.
Paths changedFolders(const TrashedItem &item);

/// Fails when the original name is taken by now.
void putBack(const TrashedItem &item);

} // namespace brumelo
