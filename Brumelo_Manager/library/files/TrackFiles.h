#pragma once

#include "library/profiles/ProfileCatalog.h"

/// The first failure ends each of these. The records of the files handled until then still follow.
namespace brumelo {

/// For good, not to the Trash.
void removeTrackFiles(const Paths &tracks, const ProfileCatalog &catalog);

void moveFilesToArchive(const Paths &tracks, const Path &archive, const ProfileCatalog &catalog);

/// Moves tracks of the archive behind the `existing` tracks of a folder: all of them, or none.
void moveFilesToFolder(const Paths &tracks, const Path &archive, const Path &folder, std::size_t existing,
                       const ProfileCatalog &catalog);

/// Removes a collection's folder when it holds nothing at all.
void removeEmptyCollection(const Path &collection);

} // namespace brumelo
