#pragma once

#include "base/Path.h"

#include <QByteArray>

namespace brumelo {

inline constexpr char mountTablePath[] = "/proc/self/mountinfo";

struct Mount
{
    Path mountPoint;
    /// Usually a device node.
    Path source;

    bool operator==(const Mount &) const = default;
};

/// The mounts of a kernel mount table that a user would call volumes: "/", and whole file systems on
/// local disks that no later mount hides.
std::vector<Mount> parseMountTable(const QByteArray &table);

/// The same for this process's table; empty when it cannot be read.
std::vector<Mount> currentMounts();

} // namespace brumelo
