/*
 * Sends a storage move to the functions for its scope, once as a preview and once for real. Both
 * ways first refuse to run during a sync. The preview runs the plan's checks and then counts files
 * and bytes in the background, while the real move leaves planning to the function it calls.
 */
#include "sync/storage/StorageMigration.h"

#include "library/LibraryModel.h"
#include "sync/storage/Moves.h"
#include "sync/storage/StorageMigrationSupport.h"

namespace brumelo {

using Scope = StorageMigrationKind::Scope;

namespace {

MovePlan planMove(const LibraryModel &library, const StorageMigrationKind &kind,
                  const std::optional<ChosenFolder> &base)
{
    switch (kind.scope) {
    case Scope::profile:
        return planProfileMove(library, kind.profileID, base);
    case Scope::profiles:
        return planAllProfilesMove(library, base);
    case Scope::unassigned:
        return planArchiveMove(library, base);
    }
    // The switch has no default, so a compiler can warn when a new scope is not handled.
    Q_UNREACHABLE();
}

} // namespace

Task<StorageMigrationPreview> prepareStorageMigration(LibraryModel &library, StorageMigrationKind kind,
                                                      std::optional<ChosenFolder> base)
{
    library.requireNotSyncing();
    const MovePlan plan = planMove(library, kind, base);
    const auto profileCount = static_cast<int>(library.profiles().size());
    // The background work gets its own copy of the plan and does not touch the library.
    const auto metrics =
        co_await inBackground([plan] { return StorageMigrationSupport::metrics(plan.sources); });
    co_return {kind,         plan.sourceDescription, plan.destinationDescription,
               profileCount, metrics.fileCount,      metrics.totalBytes};
}

Task<StorageMigrationNote> migrateStorage(LibraryModel &library, StorageMigrationKind kind,
                                          std::optional<ChosenFolder> base, std::stop_token stop)
{
    // Checked again, because a sync may have begun since the preview.
    library.requireNotSyncing();
    switch (kind.scope) {
    case Scope::profile:
        co_return co_await migrateProfile(library, kind.profileID, base, stop);
    case Scope::profiles:
        co_return co_await migrateAllProfiles(library, base, stop);
    case Scope::unassigned:
        co_return co_await migrateArchive(library, base, stop);
    }
    Q_UNREACHABLE();
}

} // namespace brumelo
