#pragma once

#include "base/Error.h"
#include "base/Path.h"

#include <memory>

namespace brumelo {

class TemporaryItem;

/// `invalidArchive` names the entry that does not belong. The cases after it say what else is wrong
/// with the archive, and `doesNotFit` how much room it needs on which card.
enum class BrumeloCardPreparationErrorCase {
    extractionFailed,
    assetsMissing,
    invalidArchive,
    unreadableArchive,
    emptyArchive,
    missingFolder,
    doesNotFit,
};

class BrumeloCardPreparationError : public CasedError<BrumeloCardPreparationErrorCase>
{
public:
    using Case = BrumeloCardPreparationErrorCase;
    using enum Case;

    explicit BrumeloCardPreparationError(Case errorCase, const QString &detail = {});
    /// `doesNotFit`, with the room that the files need and that the erased card offers, in bytes.
    BrumeloCardPreparationError(qint64 needed, qint64 capacity);
};

struct BrumeloCardPreparationResult
{
    int addedFiles = 0;
    int existingFiles = 0;

    bool operator==(const BrumeloCardPreparationResult &) const = default;
};

namespace BrumeloCardPreparation {

/// Whether the archive of the box's system files lies in the resources folder.
bool hasSystemFiles();

/// The box's system files, checked and unpacked into a private folder, which goes with the last copy.
class SystemFiles
{
public:
    explicit SystemFiles(std::shared_ptr<const TemporaryItem> folder);
    /// Holds the folders "mp3" and "advert".
    Path folder() const;

private:
    std::shared_ptr<const TemporaryItem> m_folder;
};

/// Unpack them before a card is erased, since an archive that cannot be used would leave the card
/// wiped and unprepared. Throws as `prepareVolume` does, and changes no card.
SystemFiles unpackSystemFiles();

/// Before a disk of `diskSize` bytes is erased: throws `doesNotFit` when `files` would not fit on the
/// file system that erasing lays down on it. Blocks.
void requireRoomOnErasedCard(const SystemFiles &files, qint64 diskSize);

/// Adds the box's system files that the card mounted at `volume` lacks, and leaves all others alone;
/// when they would not fit in its free room, throws `doesNotFit` before the first change. Blocks until
/// they are on the card. Throws `BrumeloCardPreparationError`, `FileError` or `LaunchError`,
/// and `LibraryError::noCard` when no card is mounted there.
BrumeloCardPreparationResult prepareVolume(const Path &volume);
BrumeloCardPreparationResult prepareVolume(const Path &volume, const SystemFiles &files);

} // namespace BrumeloCardPreparation

} // namespace brumelo
