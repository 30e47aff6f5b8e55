/*
 * Lists the mounted volumes, reports their sizes and ejects cards. Each call reads the mount table
 * anew and joins it to the UDisks2 devices by device number; where that finds no device, udev's
 * links and sysfs describe it. The constructor starts a watch on the mount table, which emits
 * `volumesChanged` when the parsed list differs from the last one. Ejecting depends on its order:
 * flush, unmount the other partitions, unmount the card, release the medium.
 */
#include "platform/volumes/HostVolumes.h"

#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/volumes/MountTable.h"
#include "platform/volumes/UDisks.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace brumelo {

namespace {

using udisks::BlockDevice;

/// Zero for anything but a block device.
dev_t deviceNumber(const Path &node)
{
    struct stat status;
    // `stat` follows links, so udev's links and mapper names lead to the number of the device
    // itself. A ZFS source such as `tank/data` is no device node and gives 0.
    return ::stat(node.c_str(), &status) == 0 && S_ISBLK(status.st_mode) ? status.st_rdev : 0;
}

// The pointer leads into `devices` and is valid only as long as that vector; null when the device
// is not listed.
const BlockDevice *deviceOf(const Mount &mount, const std::vector<BlockDevice> &devices)
{
    const auto device = std::ranges::find(devices, deviceNumber(mount.source), &BlockDevice::number);
    return device == devices.end() ? nullptr : &*device;
}

QString udevName(const Path &linkFolder, dev_t device)
{
    if (!isDirectory(linkFolder))
        return {};
    try {
        // A link named `MY\x20CARD` becomes `MY%20CARD` and is then decoded to "MY CARD".
        for (const DirectoryEntry &link : listDirectory(linkFolder)) {
            // udev writes awkward bytes as \x20.
            if (deviceNumber(link.path) == device)
                return QByteArray::fromPercentEncoding(link.name.toUtf8().replace("\\x", "%"));
        }
    } catch (const FileError &) {
        // udev removes the folder with its last link.
    }
    return {};
}

/// The device's folder in sysfs, or its disk's when it is a partition.
QString sysfsDiskFolder(dev_t device)
{
    const QString folder = formatted("/sys/dev/block/%1:%2/", major(device), minor(device));
    // For partition 8:1 the result is `/sys/dev/block/8:1/../`. The entry 8:1 is a link into the
    // device tree, where the partition's folder lies inside that of its disk.
    return folder + (QFile::exists(folder + "partition") ? "../" : "");
}

QByteArray sysfsDiskAttribute(dev_t device, const QString &attribute)
{
    QFile file(sysfsDiskFolder(device) + attribute);
    // sysfs ends its values with a line feed, which would spoil the comparisons. An attribute that
    // cannot be read is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

bool isRemovableBySysfs(dev_t device)
{
    // A card in a built-in SD slot can report 0 as removable. Its type "SD" tells it from soldered
    // eMMC storage, which says "MMC".
    return sysfsDiskAttribute(device, "removable") == "1"
           || sysfsDiskAttribute(device, "device/type") == "SD";
}

/// Zero when sysfs does not know it.
dev_t diskNumberBySysfs(dev_t device)
{
    const QByteArrayList numbers = sysfsDiskAttribute(device, "dev").split(':');
    bool isMajor = false;
    bool isMinor = false;
    // For partition 8:1 the disk's attribute reads "8:0", which gives major 8 and minor 0. Both
    // flags stay false when there are not exactly two parts.
    const dev_t disk =
        numbers.size() == 2 ? makedev(numbers[0].toUInt(&isMajor), numbers[1].toUInt(&isMinor)) : 0;
    return isMajor && isMinor ? disk : 0;
}

QString diskName(dev_t disk)
{
    // The form "8:0" is also the name of the disk's entry in sysfs, which `diskSize` relies on.
    return disk == 0 ? QString() : formatted("%1:%2", major(disk), minor(disk));
}

BlockDevice describeWithoutUDisks(const Mount &mount)
{
    const dev_t device = deviceNumber(mount.source);
    if (device == 0)
        return {};
    return {
        .diskNumber = diskNumberBySysfs(device),
        .label = udevName("/dev/disk/by-label", device),
        .uuid = udevName("/dev/disk/by-uuid", device),
        .isRemovable = isRemovableBySysfs(device),
    };
}

bool isMounted(const BlockDevice &device)
{
    // Reads the table afresh, so it sees the effect of an unmount made just before. Numbers are
    // compared because one device can go by several names.
    return std::ranges::any_of(
        currentMounts(), [&](const Mount &mount) { return deviceNumber(mount.source) == device.number; });
}

} // namespace

HostVolumes::HostVolumes()
{
    // Whichever thread asks first creates the service.
    moveToThread(QCoreApplication::instance()->thread());
    // Runs at once on the main thread, else through its event loop. The notifier has to be created
    // on the thread whose event loop serves it.
    QMetaObject::invokeMethod(this, [this] { watchMountTable(); });
}

void HostVolumes::watchMountTable()
{
    auto *table = new QFile(mountTablePath, this);
    if (!table->open(QIODevice::ReadOnly))
        return;
    // The kernel reports a changed mount table as an exceptional condition, not as new data to
    // read. The file has to stay open for this, so it belongs to the service, and the notifier to
    // the file.
    auto *notifier = new QSocketNotifier(table->handle(), QSocketNotifier::Exception, table);
    connect(notifier, &QSocketNotifier::activated, this, [this, known = currentMounts()]() mutable {
        // Snaps and containers mount all the time; that is no reason to scan the library again.
        if (auto mounts = currentMounts(); mounts != known) {
            known = std::move(mounts);
            emit volumesChanged();
        }
    });
}

std::vector<Volume> HostVolumes::mountedVolumes() const
{
    const auto devices = udisks::blockDevices();
    std::vector<Volume> volumes;
    for (const Mount &mount : currentMounts()) {
        const BlockDevice *known = deviceOf(mount, devices);
        const BlockDevice device = known ? *known : describeWithoutUDisks(mount);
        const bool isStartupVolume = mount.mountPoint == "/";
        // The startup volume is always listed, even if its device is hidden. Mounts at or below
        // `/boot`, such as `/boot/efi`, are left out.
        if (!isStartupVolume && (device.isHidden || isWithin(mount.mountPoint, "/boot")))
            continue;
        volumes.push_back({
            .mountPoint = mount.mountPoint,
            .label = device.label,
            .uuid = device.uuid.isEmpty() ? std::nullopt : std::optional(device.uuid),
            .isRemovable = device.isRemovable && !isStartupVolume,
            .disk = diskName(device.diskNumber),
        });
    }
    return volumes;
}

std::optional<VolumeCapacity> HostVolumes::capacity(const Path &path) const
{
    struct statvfs status;
    if (::statvfs(path.c_str(), &status) != 0)
        return std::nullopt;
    // Block counts are in units of `f_frsize`: 1000 blocks of 4096 make 4096000 bytes. `f_bsize`
    // is only the preferred size for transfers. `f_bavail` leaves out the blocks reserved for the
    // administrator.
    return VolumeCapacity{qint64(status.f_blocks * status.f_frsize),
                          qint64(status.f_bavail * status.f_frsize), qint64(status.f_bsize)};
}

std::optional<qint64> HostVolumes::diskSize(const QString &disk) const
{
    // In sectors of 512 bytes, whatever the disk's own are.
    QFile file(formatted("/sys/dev/block/%1/size", disk));
    bool isNumber = false;
    const qint64 sectors =
        file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong(&isNumber) : 0;
    // A size of "2048" gives 1048576 bytes. A reader without a card reports 0, which counts as
    // unknown.
    return !disk.isEmpty() && isNumber && sectors > 0 ? std::optional(sectors * 512) : std::nullopt;
}

void HostVolumes::eject(const Path &mountPoint)
{
    const auto mounts = currentMounts();
    // The table holds real paths, so links in the given one are resolved first.
    const auto mount = std::ranges::find(mounts, resolved(mountPoint), &Mount::mountPoint);
    if (mount == mounts.end())
        throw VolumeError("Die Karte ist nicht mehr eingehängt.");
    // Has to come while the volume is still mounted, since it is reached through its folder.
    flushVolume(mountPoint);

    const auto devices = udisks::blockDevices();
    const BlockDevice *card = deviceOf(*mount, devices);
    if (!card)
        throw VolumeError("Zum Auswerfen wird der Systemdienst UDisks2 benötigt.");

    // The other partitions go first, so that a refusal leaves this one mounted.
    for (const BlockDevice &other : devices) {
        // An empty drive path says nothing about the drive; without that test, unrelated devices
        // would seem to share one.
        if (&other != card && !other.drivePath.isEmpty() && other.drivePath == card->drivePath
            && isMounted(other))
            udisks::unmount(other);
    }
    udisks::unmount(*card);
    // A device can be mounted at several places, and one unmount need not clear them all. The
    // medium is released only when none is left.
    if (isMounted(*card))
        throw VolumeError("Die Karte ist noch an einem anderen Ort eingehängt.");
    udisks::releaseMedium(*card);
}

} // namespace brumelo
