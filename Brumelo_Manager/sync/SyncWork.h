#pragma once

#include "library/LibraryModel.h"

namespace brumelo {

/// While it lives, the library is syncing and nothing else changes its files.
struct ExclusiveAccess
{
    LibraryModel::SyncGuard syncing;
    SerialQueue::Turn turn;
};

/// The library is syncing from the call on, also while earlier changes still finish.
Task<ExclusiveAccess> beginExclusiveAccess(LibraryModel &library, QString progress);

/// Runs `work(progress)` in the background; its texts show in `syncProgress`.
template <typename Work>
auto withProgress(LibraryModel &library, Work work)
{
    return inBackground([work = std::move(work), progress = ProgressSink(library.syncProgressReporter())] {
        return work(progress);
    });
}

} // namespace brumelo
