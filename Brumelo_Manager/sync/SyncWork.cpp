#include "sync/SyncWork.h"

namespace brumelo {

Task<ExclusiveAccess> beginExclusiveAccess(LibraryModel &library, QString progress)
{
    ExclusiveAccess access;
    access.syncing = library.beginSync(progress);
    access.turn = co_await library.queue().enter();
    co_return access;
}

LibraryProfile requiredProfile(const LibraryModel &library, const QUuid &id)
{
    const auto profile = library.profile(id);
    if (!profile)
        throw LibraryError(LibraryError::profileNotFound);
    return *profile;
}

} // namespace brumelo
