#pragma once

#include "base/Path.h"

#include <optional>
#include <vector>

namespace brumelo {

/// How much a volume looks like a card of the box. Volumes are listed in this order.
enum class BrumeloVolumeMatch { likely, possible, notRecognized, unreadable };

struct BrumeloMountedVolume
{
    /// The mount point, which identifies the volume.
    Path url;
    QString name;
    BrumeloVolumeMatch match = BrumeloVolumeMatch::notRecognized;
    std::optional<QString> volumeUUID;
    bool isRemovable = false;
    std::optional<qint64> totalCapacity;
    std::optional<qint64> availableCapacity;
    /// Shared by the volumes on one disk, which erasing takes together. Empty when unknown.
    QString disk;

    bool looksLikeCard() const
    {
        return match == BrumeloVolumeMatch::likely || match == BrumeloVolumeMatch::possible;
    }

    bool operator==(const BrumeloMountedVolume &) const = default;
};

/// The volumes that can be meant as a card: removable ones, and those with the layout of one.
inline std::vector<BrumeloMountedVolume> listedVolumes(std::vector<BrumeloMountedVolume> mountedVolumes)
{
    std::erase_if(mountedVolumes,
                  [](const auto &volume) { return !volume.isRemovable && !volume.looksLikeCard(); });
    return mountedVolumes;
}

} // namespace brumelo
