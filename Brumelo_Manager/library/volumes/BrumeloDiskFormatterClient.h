#pragma once

#include "base/Task.h"
#include "library/volumes/BrumeloMountedVolume.h"

namespace brumelo {

enum class BrumeloDiskFormatErrorCase {
    serviceUnavailable,
    formatFailed,
    protectedDirectoryRemoveFailed,
    missingVolumeIdentity,
    approvalRequired,
};

class BrumeloDiskFormatError : public CasedError<BrumeloDiskFormatErrorCase>
{
public:
    using Case = BrumeloDiskFormatErrorCase;
    using enum Case;

    explicit BrumeloDiskFormatError(Case errorCase, const QString &detail = {});
};

struct FormattedBrumeloVolume
{
    Path mountURL;
    QString volumeUUID;
};

/// The two jobs on a card that need an administrator. Both wait without a time limit, also for the
/// system's password prompt, and throw `BrumeloDiskFormatError`.
namespace BrumeloDiskFormatterClient {

/// Erases the whole disk of `volume` and mounts it again as one FAT32 volume.
Task<FormattedBrumeloVolume> format(BrumeloMountedVolume volume);

/// `name` is ".Spotlight-V100" or ".fseventsd".
Task<> removeProtectedSystemDirectory(QString name, BrumeloMountedVolume volume);

} // namespace BrumeloDiskFormatterClient

} // namespace brumelo
