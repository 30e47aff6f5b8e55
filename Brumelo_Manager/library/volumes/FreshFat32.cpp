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

} // namespace

FreshFat32 FreshFat32::onDisk(qint64 diskSize)
{
    const qint64 partition = diskSize - mebibyte;
    const qint64 cluster = partition > 32768 * mebibyte   ? 32768
                           : partition > 16384 * mebibyte ? 16384
                           : partition > 8192 * mebibyte  ? 8192
                           : partition > 260 * mebibyte   ? 4096
                                                          : sectorBytes;
    // Its 32 reserved sectors, the data aligned to a cluster, two tables of four bytes for each cluster
    // rounded up to a sector, and the root folder's cluster.
    const qint64 clusters = (partition - 34 * sectorBytes - cluster) / (cluster + 8);
    return {cluster, std::max<qint64>(clusters - 1, 0) * cluster};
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
