#pragma once

#include "base/Task.h"
#include "library/cleaning/CleanRecords.h"
#include "library/profiles/ProfileCatalog.h"
#include "library/volumes/BrumeloMountedVolume.h"

namespace brumelo {

/// Cleaning deletes for good, so this throws `noCard` for the home folder and all above it, for a
/// folder that holds profiles or archives, and for a directly opened folder that is neither a removable
/// volume nor laid out like a card. Blocks.
void requireCleanableRoot(const Path &root, bool isOpenedDirectly, const LibraryProfiles &profiles);

/// What does not belong into `root` and its numbered `folders`. Blocks.
CleanPreview listForeignEntries(const Path &root, const Paths &folders);

struct CleanRequest
{
    Path root;
    Paths folders;
    CleanPreview preview;
    ProfileCatalog catalog;
    /// The card on which an administrator may remove what the user cannot.
    std::optional<BrumeloMountedVolume> card;
};

/// Removes the entries and renumbers the folders. Failures are not thrown; they are in the result.
Task<CleanCardResult> removeForeignEntries(CleanRequest request);

} // namespace brumelo
