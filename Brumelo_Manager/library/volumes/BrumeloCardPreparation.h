#pragma once

#include "base/Error.h"
#include "base/Path.h"

#include <memory>

namespace brumelo {

class TemporaryItem;

enum class BrumeloCardPreparationErrorCase { extractionFailed, assetsMissing, invalidArchive };

class BrumeloCardPreparationError : public CasedError<BrumeloCardPreparationErrorCase>
{
public:
    using Case = BrumeloCardPreparationErrorCase;
    using enum Case;

    explicit BrumeloCardPreparationError(Case errorCase, const QString &detail = {});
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

/// Adds the box's system files that the card mounted at `volume` lacks, and leaves all others alone.
/// Blocks until they are on the card. Throws `BrumeloCardPreparationError`, `FileError` or `LaunchError`.
BrumeloCardPreparationResult prepareVolume(const Path &volume);
BrumeloCardPreparationResult prepareVolume(const Path &volume, const SystemFiles &files);

} // namespace BrumeloCardPreparation

} // namespace brumelo
