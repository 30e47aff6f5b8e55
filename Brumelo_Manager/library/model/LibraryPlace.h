#pragma once

#include "base/Path.h"
#include "library/LibraryError.h"
#include "library/LibraryProfile.h"

namespace brumelo {

/// The file system that holds a folder, for as long as it stays mounted there; nothing when the folder
/// cannot be examined.
std::optional<quint64> fileSystemOf(const Path &folder) noexcept;

/// Where the open library lies. A pulled card, and the drive of a store, may leave an empty mount point
/// on the system disk, where nothing may be written: what is written there is hidden at the next mount.
struct LibraryPlace
{
    /// A card that is opened directly, and the file system that held it then.
    std::optional<Path> card;
    std::optional<quint64> fileSystem;
    std::optional<LibraryProfile> profile;
};

/// The card is no longer where it was opened.
class CardRemoved : public LibraryError
{
public:
    CardRemoved() : LibraryError(noCard) {}
};

/// For a command in its turn, before it writes anything, and for a scan before it reads. Throws
/// `CardRemoved`, or `profileStorageUnavailable` when the profile's store has gone.
void requirePresent(const LibraryPlace &place);

} // namespace brumelo
