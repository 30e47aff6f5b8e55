#pragma once

#include "audiofiles/LocalMetadataStore.h"
#include "library/LibraryRecords.h"

namespace brumelo {

struct RestoreRequest
{
    UnassignedMusicFolder collection;
    CatalogFolders profile;
    int target = 0;
    /// Where the folder that is now at `target` goes.
    std::optional<int> occupantNumber;
};

/// Copies the collection into its numbered folder, verifies the copies, and only then moves the
/// collection to the Trash; tells whether that last step worked. Any other failure is undone.
bool restoreCollection(const RestoreRequest &request);

} // namespace brumelo
