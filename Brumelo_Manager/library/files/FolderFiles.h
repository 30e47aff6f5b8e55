#pragma once

#include "library/LibraryRecords.h"
#include "library/profiles/ProfileCatalog.h"

namespace brumelo {

/// Whether nothing lies at `folder`, or a folder with nothing but system metadata.
bool holdsNoContent(const Path &folder);
bool isFolderSlotFree(int number, const Path &root);

/// Also drops the folder's name and its tracks' records.
void trashFolder(const MusicFolder &folder, const ProfileCatalog &catalog);

/// Makes the folder a collection, leaves an empty folder in its place, and gives the collection's
/// path. A failure is undone.
Path moveFolderToArchive(const MusicFolder &folder, const Path &archive, const ProfileCatalog &catalog);

/// Where each of `tracks` lies once their folder has become `folder`.
RecordMoves movesInto(const Path &folder, const Paths &tracks);

} // namespace brumelo
