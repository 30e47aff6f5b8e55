#pragma once

#include "library/LibraryRecords.h"

/// What a numbered folder holds beside its tracks, for a command that acts on the whole folder: a card
/// copied for a second box passes for the one that was read, with other files in the same folder.
namespace brumelo {

/// These entries of a folder, with everything below them. One that goes while it is read is left out.
SeenEntries seenEntriesOf(const std::vector<DirectoryEntry> &entries);

/// Whether the folder holds nothing beside its tracks that its scan did not see so. What has gone
/// meanwhile leaves nothing to lose. Its tracks are for `isAsListed` to judge.
bool holdsOnlyWhatWasSeen(const MusicFolder &folder);

} // namespace brumelo
