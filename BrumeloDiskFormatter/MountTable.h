#pragma once

#include <QString>

#include <vector>

#include <sys/types.h>

namespace brumelo::formatter {

/// One line of the kernel's mount table.
struct Mount
{
    int id = 0;
    /// The folder of the file system that appears at `point`: "/" for a whole volume, another one for
    /// a folder of it that is mounted a second time (a bind mount).
    QString root;
    QString point;
};

/// The lines of a table in the form of /proc/self/mountinfo.
std::vector<Mount> parseMountTable(const QByteArray &table);

/// Whether the open folder is the root of a volume that is mounted at exactly `mountPoint`.
bool isVolumeRoot(int folder, const QString &mountPoint);

/// The same for the folder at `mountPoint`, which has to be on `device`: another file system can be
/// mounted over the volume.
bool isVolumeRootAt(const QString &mountPoint, dev_t device);

} // namespace brumelo::formatter
