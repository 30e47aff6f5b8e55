#pragma once

#include "base/Path.h"

namespace brumelo {

/// The file system that erasing lays down on a card: one partition from the first MiB to the end, with
/// FAT32 as mkfs.fat makes it, which the formatting service runs. Counted so that it never promises more
/// room than that file system has.
struct FreshFat32
{
    qint64 cluster = 0;
    /// For files and folders.
    qint64 room = 0;

    /// On a disk of `diskSize` bytes.
    static FreshFat32 onDisk(qint64 diskSize);

    /// What a copy of `folder` takes there, or on any FAT with that cluster: whole clusters for each file,
    /// and for each folder's names 32 bytes for the short name and for each 13 characters, with room for the
    /// working name of a copy on its way. Blocks.
    qint64 roomFor(const Path &folder) const;
};

} // namespace brumelo
