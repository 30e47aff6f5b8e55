#pragma once

#include "base/Path.h"
#include "library/LibraryProfile.h"

/// profiles.json, the index of all profiles. These block and throw.
namespace brumelo {

/// Sorted by name; empty before the first profile. Throws `profileStorageUnavailable` when the place
/// that the user chose is missing.
LibraryProfiles loadProfiles();

/// Replace the index in one step, in the present profiles root or in `root`, which is created.
void saveProfiles(const LibraryProfiles &profiles);
void writeProfilesFile(const LibraryProfiles &profiles, const Path &root);

/// The records of the index in `root`, in the file's order.
LibraryProfiles readProfilesFile(const Path &root);

LibraryProfiles sortedByName(LibraryProfiles profiles);

} // namespace brumelo
