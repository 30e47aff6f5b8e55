#pragma once

#include "base/Path.h"
#include "library/LibraryError.h"
#include "library/LibraryProfile.h"
#include "library/LibraryRecords.h"
#include "platform/volumes/FileSystemIdentity.h"

namespace brumelo {

/// Where the open library lies. A pulled card, and the drive of a store, may leave an empty mount point
/// on the system disk, where nothing may be written: what is written there is hidden at the next mount.
struct LibraryPlace
{
    /// A card that is opened directly, with the file system that held it when it was opened.
    std::optional<ChosenFolder> card;
    std::optional<LibraryProfile> profile;

    /// On a card opened directly, what a command acts on, as the listing that the window shows saw it:
    /// tracks, and numbered folders that were free. A card copied for a second box, or formatted again
    /// with the same serial, passes for the one that was opened.
    MusicTracks listedTracks;
    std::vector<int> freeFolders;
    /// Folders that a command acts on whole, with their tracks and all else in them.
    std::vector<MusicFolder> listedFolders;
};

/// The card is no longer where it was opened.
class CardRemoved : public LibraryError
{
public:
    CardRemoved() : LibraryError(cardRemoved) {}
};

/// What the card opened directly holds has changed since the listing that the command acts on.
class CardChanged : public LibraryError
{
public:
    CardChanged() : LibraryError(cardChanged) {}
};

/// For a command in its turn, before it writes anything, and for a scan before it reads. Throws
/// `CardRemoved`, `CardChanged` when another file has a listed track's name, a free folder has been
/// taken or a listed folder holds what its listing did not see, or `profileStorageUnavailable` when the
/// profile's store has gone.
void requirePresent(const LibraryPlace &place);

} // namespace brumelo
