#pragma once

#include "base/Path.h"
#include "library/LibraryProfile.h"
#include "platform/volumes/FileSystemIdentity.h"

#include <optional>

/// Copies that a storage move makes where no store may lie yet, such as in a folder that the user has
/// just chosen. No start would look there, so each is on record from before it is begun until it is
/// gone: what a killed move, or a drive pulled during one, leaves there is found again.
namespace brumelo {

/// Where a copy takes its place, where what lay there waits meanwhile, and the originals that go to the
/// Trash once the setting points at the copy.
struct MoveCopyPlacement
{
    Path destination;
    Path previous;
    Paths originals;
};

/// Throws when the record cannot be stored. The record keeps the file system that held `place`, and only
/// a copy found on that one again is ever removed: another drive that comes to the same folder may hold a
/// store of the same name. A `placement` is noted right before the copy takes its place: once the copy's
/// own name has gone, what lies at the destination is the copy, until the setting has switched to it.
void recordMoveCopy(const Path &copy, const std::optional<ChosenFolder> &place,
                    const std::optional<MoveCopyPlacement> &placement = std::nullopt);

/// Takes a copy off the record once nothing of it is left; a copy on a drive that has gone stays.
void forgetMoveCopyIfGone(const Path &copy, const std::optional<ChosenFolder> &place) noexcept;

/// Takes a copy off the record, for the setting now points at where it took its place.
void forgetMoveCopy(const Path &copy) noexcept;

/// Puts a copy on record while it lives, and takes it off when nothing of it is left. A copy on a drive
/// that has gone stays on record.
class RecordedMoveCopy
{
public:
    RecordedMoveCopy(Path copy, std::optional<ChosenFolder> place);
    ~RecordedMoveCopy();
    Q_DISABLE_COPY_MOVE(RecordedMoveCopy)

private:
    Path m_copy;
    std::optional<ChosenFolder> m_place;
};

/// Removes the recorded copies that are there while the data that they were made of is whole in its
/// place: the index could be read (`profiles`), and each profile's folder and each archive is there. A copy
/// that has taken its place goes too, unless the setting points at it, and what it had set aside comes
/// back. A copy in which a store lies stays, unless that store comes back with what was set aside. Takes
/// those that are gone off the record, and gives a text that names each copy that stays, or nothing. Blocks.
std::optional<QString> settleRecordedMoveCopies(const std::optional<LibraryProfiles> &profiles) noexcept;

} // namespace brumelo
