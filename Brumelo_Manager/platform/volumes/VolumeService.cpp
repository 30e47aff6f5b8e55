#include "platform/volumes/VolumeService.h"

#include "platform/files/FileInfo.h"
#include "platform/volumes/HostVolumes.h"

#include <atomic>

namespace brumelo {

namespace {

std::atomic<VolumeService *> chosenService = nullptr;

} // namespace

std::optional<Volume> VolumeService::volumeAt(const Path &path) const
{
    auto volume = volumeContaining(path);
    return volume && volume->mountPoint == resolved(path) ? volume : std::nullopt;
}

std::optional<Volume> VolumeService::volumeContaining(const Path &path) const
{
    const Path place = resolved(path);
    std::optional<Volume> innermost;
    for (const Volume &volume : mountedVolumes()) {
        if (isWithin(place, volume.mountPoint)
            && (!innermost || isWithin(volume.mountPoint, innermost->mountPoint)))
            innermost = volume;
    }
    return innermost;
}

VolumeService &volumeService()
{
    if (VolumeService *chosen = chosenService)
        return *chosen;
    // Never destroyed: background work may ask for it while the process ends.
    static auto *host = new HostVolumes;
    return *host;
}

void setVolumeService(VolumeService *service)
{
    chosenService = service;
}

} // namespace brumelo
