#pragma once

#include "library/volumes/BrumeloMountedVolume.h"
#include "widgets/look/Theme.h"

#include <vector>

namespace brumelo {

/// What the window's header says about the mounted volumes.
struct VolumeStatus
{
    QString symbol;
    QString title;
    QString detail;
    Tone tint = Tone::secondary;
    /// Whether there is a list to open.
    bool hasDetails = false;

    static VolumeStatus of(const std::vector<BrumeloMountedVolume> &mountedVolumes, bool isDiscovering);

    bool operator==(const VolumeStatus &) const = default;
};

/// Total, used and free, as far as they are known; empty when nothing is.
QString capacityText(const BrumeloMountedVolume &volume);

} // namespace brumelo
