#pragma once

#include <QStringList>

#include <vector>

#include <sys/types.h>

namespace brumelo::formatter {

/// A whole disk or one of its partitions.
struct Block
{
    QString objectPath;
    QString devicePath;
    dev_t number = 0;
    quint64 size = 0;
    QString uuid;
    QStringList mountPoints;
    /// It holds swap space, or is part of an open encrypted volume, a volume group or an array.
    bool isClaimed = false;
};

struct Disk
{
    Block whole;
    std::vector<Block> partitions;
    bool isBuiltIn = true;
    bool isRemovable = false;

    /// The partitions, then the whole disk, which may hold a file system without any.
    std::vector<Block> blocks() const;
};

struct Target
{
    Disk disk;
    Block volume;
};

inline constexpr quint64 maximumCardBytes = 32'000'000'000;

/// These find the volume that is mounted at exactly `path` and make sure that it is the card the user
/// chose and that its disk may be treated so. They change nothing and throw `FormatError`.
Target targetForErasing(const std::vector<Disk> &disks, const QString &path, const QString &expectedUUID);
Target targetForCleanup(const std::vector<Disk> &disks, const QString &path, const QString &expectedUUID);

/// The same checks for a target that has been unmounted since.
void confirmForErasing(const std::vector<Disk> &disks, const Target &target);

/// Whether `disk` can be the target's with nothing on it but one new, blank partition. Device names
/// are reused, so the name alone could lead to a drive that was plugged in after the card was pulled.
bool isFreshlyPartitioned(const Disk &disk, const Target &target);

} // namespace brumelo::formatter
