#include "platform/volumes/MountTable.h"

#include <QFile>

namespace brumelo {

namespace {

// The kernel writes blanks, tabs, line feeds and backslashes as three octal digits.
Path unescaped(QByteArray field)
{
    field.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
    return field.toStdString();
}

bool isVolume(const Mount &mount, const QByteArray &type, const QByteArray &mountedFolder)
{
    if (mount.mountPoint == "/")
        return true;
    if (type == "squashfs" || isWithin(mount.mountPoint, "/snap") || isWithin(mount.mountPoint, "/var/snap"))
        return false;
    // Anything but the file system's root is a bind mount, except for the subvolumes of btrfs.
    const bool isWhole = mountedFolder == "/" || type == "btrfs";
    return isWhole && (isWithin(mount.source, "/dev") || type == "zfs");
}

} // namespace

std::vector<Mount> parseMountTable(const QByteArray &table)
{
    std::vector<Mount> mounts;
    for (const QByteArray &line : table.split('\n')) {
        // id, parent, device, mounted folder, mount point, options, optional fields, "-", type, source
        const QByteArrayList fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-", 6);
        if (separator < 0 || separator + 2 >= fields.size())
            continue;

        const Mount mount{unescaped(fields[4]), unescaped(fields[separator + 2])};
        std::erase_if(mounts, [&](const Mount &earlier) { return earlier.mountPoint == mount.mountPoint; });
        if (isVolume(mount, fields[separator + 1], fields[3]))
            mounts.push_back(mount);
    }
    return mounts;
}

std::vector<Mount> currentMounts()
{
    QFile table(mountTablePath);
    return parseMountTable(table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray());
}

} // namespace brumelo
