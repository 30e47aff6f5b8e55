#pragma once

#include "base/Path.h"

namespace brumelo {

/// Whether the file system that holds `path` is FAT. Its rename writes the entry under the new name
/// at once, but without the file's first cluster and size, which follow only with the file's own
/// writeback. Throws `FileError` when it cannot be examined.
bool isFatFileSystem(const Path &path);

} // namespace brumelo
