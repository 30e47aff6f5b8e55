#pragma once

#include <cstddef>
#include <functional>

namespace brumelo {

using IndexedWork = std::function<void(std::size_t index)>;

/// Runs `work` for the indices 0 to `count` - 1, at most one per core, and blocks until all have ended.
///
/// To the caller it looks like a plain loop: `finished` is called on the calling thread in the order
/// of the indices, and the error that is thrown is that of the lowest index that failed. After a
/// failure no further index is started.
void forEachInParallel(std::size_t count, const IndexedWork &work, const IndexedWork &finished = {});

} // namespace brumelo
