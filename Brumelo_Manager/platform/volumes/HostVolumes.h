#pragma once

#include "platform/volumes/VolumeService.h"

namespace brumelo {

/// The kernel's mount table says what is mounted; UDisks2 describes and ejects it. Without UDisks2 the
/// description comes from udev's links and sysfs, and nothing can be ejected.
class HostVolumes : public VolumeService
{
public:
    HostVolumes();

    std::vector<Volume> mountedVolumes() const override;
    std::optional<VolumeCapacity> capacity(const Path &path) const override;
    std::optional<qint64> diskSize(const QString &disk) const override;
    void eject(const Path &mountPoint) override;

private:
    void watchMountTable();
};

} // namespace brumelo
