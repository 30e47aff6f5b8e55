#pragma once

#include "library/profiles/ProfileCatalog.h"

/// Keeps a folder's tracks named "001.mp3" onwards, without gaps. After a failure every track is back
/// under its former name.
namespace brumelo {

inline constexpr auto renumberStagingPrefix = ".brumelo-renumber-";

/// Carries out all moves by way of the new folder `staging`, so that names can be exchanged, and then
/// moves the records. Should undoing a failure fail as well, `staging` stays with what it holds, and its
/// journal. `root` is that of the card or the profile's contents.
void moveThroughStaging(const RecordMoves &moves, const Path &staging, const ProfileCatalog &catalog,
                        const Path &root);

/// `order` holds every track of the folder once.
void applyTrackOrder(const Paths &order, const Path &folder, const ProfileCatalog &catalog);

/// Closes gaps; touches nothing where there are none.
void renumberFolderTracks(const Path &folder, const ProfileCatalog &catalog);

/// Closes gaps before tracks are added, and gives the number of tracks.
std::size_t normalizeFolderTracks(const Path &folder, const ProfileCatalog &catalog);

/// Those tracks that this order gives another name.
Paths displacedTracks(const Paths &order);

} // namespace brumelo
