#pragma once

#include "base/Path.h"
#include "library/LibraryError.h"
#include "library/LibraryProfile.h"
#include "platform/volumes/FileSystemIdentity.h"

namespace brumelo {

/// Where the open library lies. A pulled card, and the drive of a store, may leave an empty mount point
/// on the system disk, where nothing may be written: what is written there is hidden at the next mount.
struct LibraryPlace
{
    /// A card that is opened directly, with the file system that held it when it was opened.
    std::optional<ChosenFolder> card;
    std::optional<LibraryProfile> profile;
};

/// The card is no longer where it was opened.
class CardRemoved : public LibraryError
{
public:
    CardRemoved() : LibraryError(cardRemoved) {}
};

/// For a command in its turn, before it writes anything, and for a scan before it reads. Throws
/// `CardRemoved`, or `profileStorageUnavailable` when the profile's store has gone.
void requirePresent(const LibraryPlace &place);

} // namespace brumelo
