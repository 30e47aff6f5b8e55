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

/// Fails when the original name is taken by now.
void putBack(const TrashedItem &item);

} // namespace brumelo
