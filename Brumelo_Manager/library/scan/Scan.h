#pragma once

#include "audiofiles/LocalMetadataStore.h"
#include "library/LibraryRecords.h"
#include "library/files/Leftovers.h"
#include "library/transfer/ProgressReporter.h"

namespace brumelo {

struct ScanResult
{
    LibrarySnapshot snapshot;
    /// Why the archive could not be read; its lists are empty then.
    std::optional<QString> archiveMessage;
    /// What came back from the working folders of operations that a crash cut short.
    LeftoverRecovery recovered;
};

/// What `progress` hears while the scan brings back what a crash left.
inline constexpr char recoveringProgress[] = "Stelle unterbrochene Vorgänge wieder her…";

/// Reads a card or a profile's contents. With a profile, also reads its archive where that exists, and
/// reconciles all tracks with the catalog, which may rewrite them. Blocks.
ScanResult readSnapshot(const Path &root, const std::optional<CatalogFolders> &profile,
                        const ProgressSink &progress, const std::stop_token &stop = {});

} // namespace brumelo
