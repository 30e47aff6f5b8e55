#include "library/volumes/FreshFat32.h"

#include "platform/files/Files.h"

#include <algorithm>

namespace brumelo {

namespace {

constexpr qint64 sectorBytes = 512;
constexpr qint64 mebibyte = 1 << 20;

qint64 roundedUp(qint64 bytes, qint64 cluster)
{
    return (bytes + cluster - 1) / cluster * cluster;
}

/// As mkfs.fat lays it on a partition of `partition` bytes, counted so that it never promises more.
FreshFat32 onPartition(qint64 partition)
{
    // The cluster follows the size in MiB, rounded up.
    const qint64 mebibytes = (partition + mebibyte - 1) / mebibyte;
    const qint64 cluster = mebibytes > 32768   ? 32768
                           : mebibytes > 16384 ? 16384
                           : mebibytes > 8192  ? 8192
                           : mebibytes > 260   ? 4096
                                               : sectorBytes;
    // mkfs.fat leaves out what does not fill a whole track, of at most 63 sectors. Of the rest go its 32
    // reserved sectors and two tables of four bytes for each cluster, each rounded up to a cluster so that
    // the data is aligned, and the root folder's cluster.
    const qint64 usable = (partition / sectorBytes - 63) * sectorBytes;
    const qint64 table = roundedUp((usable / cluster + 2) * 4, cluster);
    const qint64 clusters = (usable - roundedUp(32 * sectorBytes, cluster) - 2 * table) / cluster;
    return {cluster, std::max<qint64>(clusters - 1, 0) * cluster};
}

} // namespace

FreshFat32 FreshFat32::onDisk(qint64 diskSize)
{
    // The partition starts at the first MiB. Where the disk does not end on a whole MiB, its end may be
    // rounded down to one, which can also give it a smaller cluster.
    const FreshFat32 whole = onPartition(diskSize - mebibyte);
    const FreshFat32 aligned = onPartition((diskSize - mebibyte) / mebibyte * mebibyte);
    return {std::max(whole.cluster, aligned.cluster), std::min(whole.room, aligned.room)};
}

qint64 FreshFat32::roomFor(const Path &folder) const
{
    constexpr qint64 entryBytes = 32;
    constexpr qint64 workingNameEntries = 6;
    qint64 room = 0;
    // With those of "." and "..".
    qint64 entries = 2 + workingNameEntries;
    for (const DirectoryEntry &item : listDirectory(folder)) {
        if (item.isHidden())
            continue;
        entries += 2 + item.name.size() / 13;
        if (item.kind == FileKind::directory)
            room += roomFor(item.path);
        else if (const auto info = fileInfo(item.path))
            room += roundedUp(info->size, cluster);
    }
    return room + roundedUp(entries * entryBytes, cluster);
}

} // namespace brumelo
