#pragma once

#include "library/volumes/BrumeloMountedVolume.h"
#include "platform/volumes/VolumeService.h"

#include <vector>

/// These block and never throw.
namespace brumelo {

/// The volumes of `volumeService()`, by match and then by name.
std::vector<BrumeloMountedVolume> discoverMountedVolumes();

BrumeloMountedVolume makeMountedVolume(const Volume &volume);

/// Where the volume and all others on its disk are mounted now, the volume first. Only the volume's own
/// when its disk is unknown.
Paths mountPointsOnDiskOf(const BrumeloMountedVolume &volume);

/// Judges any folder by its layout, one level deep.
BrumeloVolumeMatch classifyVolume(const Path &root);

/// When they cannot be read, the total capacity stays and the available one becomes unknown.
BrumeloMountedVolume refreshedCapacities(BrumeloMountedVolume volume);

} // namespace brumelo
