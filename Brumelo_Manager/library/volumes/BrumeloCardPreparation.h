#pragma once

#include "base/Error.h"
#include "base/Path.h"

namespace brumelo {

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

/// Whether the archive of the box's system files lies in the resources folder. Ask before erasing a
/// card, since without it the card cannot be prepared afterwards.
bool hasSystemFiles();

/// Adds the box's system files that the card mounted at `volume` lacks, and leaves all others alone.
/// Blocks until they are on the card. Throws `BrumeloCardPreparationError`, `FileError` or `LaunchError`.
BrumeloCardPreparationResult prepareVolume(const Path &volume);

} // namespace BrumeloCardPreparation

} // namespace brumelo
