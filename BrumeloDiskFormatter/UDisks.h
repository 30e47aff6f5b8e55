#pragma once

#include "Disk.h"

/// What we ask of the UDisks2 service. All functions block and throw `FormatError`.
namespace brumelo::formatter::udisks {

std::vector<Disk> disks();

/// Removes one mount of the block.
void unmount(const Block &block);

/// Erases the disk and gives the object path of its one new partition, which holds no file system yet.
QString repartition(const Block &wholeDisk);

/// Has the system read the block's contents anew.
void rescan(const Block &block);

} // namespace brumelo::formatter::udisks
