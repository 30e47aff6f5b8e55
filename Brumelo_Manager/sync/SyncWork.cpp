/*
 * Marks the library as syncing first, then waits for a turn in its queue; the result holds both.
 */
#include "sync/SyncWork.h"

namespace brumelo {

Task<ExclusiveAccess> beginExclusiveAccess(LibraryModel &library, QString progress)
{
    ExclusiveAccess access;
    access.syncing = library.beginSync(progress);
    access.turn = co_await library.queue().enter();
    co_return access;
}

} // namespace brumelo
