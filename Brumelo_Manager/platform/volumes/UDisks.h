#pragma once

#include <QString>

#include <vector>

#include <sys/types.h>

/// The little we need of the UDisks2 service. All functions block.
namespace brumelo::udisks {

struct BlockDevice
{
    QString objectPath;
    /// Empty for a device without a drive, such as a loop device.
    QString drivePath;
    dev_t number = 0;
    /// That of the whole disk, which is the device itself unless it is a partition. Zero when unknown.
    dev_t diskNumber = 0;
    QString label;
    QString uuid;
    bool isHidden = false;
    bool isRemovable = false;
    bool isEjectable = false;
};

/// Empty when the service is absent.
std::vector<BlockDevice> blockDevices();

/// Removes one mount of the device. Throws `VolumeError`.
void unmount(const BlockDevice &device);

/// Asks the drive to release its medium. Many card readers cannot, so a failure is ignored.
void releaseMedium(const BlockDevice &device);

} // namespace brumelo::udisks
