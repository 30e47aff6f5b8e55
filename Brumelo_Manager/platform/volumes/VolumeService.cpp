/*
 * Looks up the volume mounted at a path and hands out the service in use: the one that was set, or
 * else a host service made on first use.
 */
#include "platform/volumes/VolumeService.h"

#include "platform/files/FileInfo.h"
#include "platform/volumes/HostVolumes.h"

#include <algorithm>
#include <atomic>

namespace brumelo {

namespace {

std::atomic<VolumeService *> chosenService = nullptr;

} // namespace

std::optional<Volume> VolumeService::volumeAt(const Path &path) const
{
    const auto volumes = mountedVolumes();
    const auto volume = std::ranges::find(volumes, resolved(path), &Volume::mountPoint);
    return volume == volumes.end() ? std::nullopt : std::optional(*volume);
}

VolumeService &volumeService()
{
    // Copied once, so the pointer tested is the one returned even if another thread sets a new one
    // in between.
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
