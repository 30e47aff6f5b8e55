#pragma once

#include "library/LibraryProfile.h"
#include "platform/files/FileInfo.h"

/// What a storage move or a rewrite that was cut short leaves in and beside the stores: copies on their
/// way, whose originals stay, folders that a move set aside, and unfinished rewrites.
namespace brumelo {

/// Such an item that holds no user data and no operation of this process uses: a move need not
/// refuse a place for it.
bool isDisposableStoreLeftover(const DirectoryEntry &entry);

/// Where they can lie: the stores of profiles and archives, the profiles' folders and catalogs, and the
/// folders beside the stores in which a move prepares its copy.
Paths storeLeftoverPlaces(const LibraryProfiles &profiles);

/// Removes the disposable ones from these folders, and brings back a profiles store that a move had set
/// aside where nothing has taken its place. Whatever fails stays for the next time. Blocks.
void removeStoreLeftovers(const Paths &folders) noexcept;

} // namespace brumelo
