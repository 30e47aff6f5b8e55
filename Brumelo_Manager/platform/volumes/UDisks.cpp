/*
 * Talks to the UDisks2 service on the system bus to list block devices, unmount them and eject
 * their medium. The list comes from a single call that fetches all objects with their properties;
 * what belongs to a device is then looked up in that snapshot by following object paths to its
 * drive and its partition table. Unmounting and ejecting each send one blocking request. A failed
 * unmount becomes a `VolumeError`, while a failed eject is dropped.
 */
#include "platform/volumes/UDisks.h"

#include "base/Text.h"
#include "platform/volumes/VolumeService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <climits>

namespace brumelo::udisks {

namespace {

constexpr char service[] = "org.freedesktop.UDisks2";
constexpr char blockInterface[] = "org.freedesktop.UDisks2.Block";
constexpr char driveInterface[] = "org.freedesktop.UDisks2.Drive";
constexpr char filesystemInterface[] = "org.freedesktop.UDisks2.Filesystem";
constexpr char partitionInterface[] = "org.freedesktop.UDisks2.Partition";

using Objects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

Objects managedObjects()
{
    const QDBusMessage reply = QDBusConnection::systemBus().call(QDBusMessage::createMethodCall(
        service, "/org/freedesktop/UDisks2", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects"));
    Objects objects;
    // An error reply skips the decoding, so an absent service looks like one without objects.
    if (reply.type() == QDBusMessage::ReplyMessage)
        reply.arguments().value(0).value<QDBusArgument>() >> objects;
    return objects;
}

// Without a time limit: a slow card or a password prompt may take minutes.
QDBusMessage perform(const QString &objectPath, const char *interface, const char *method)
{
    auto request = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    // Both methods called through here take one map of options; an empty one leaves them at their
    // defaults.
    request << QVariantMap();
    return QDBusConnection::systemBus().call(request, QDBus::Block, INT_MAX);
}

QString reasonOf(const QDBusMessage &failure)
{
    if (failure.errorName().endsWith(".DeviceBusy"))
        return "Ein Programm greift noch auf sie zu.";
    // Matched anywhere in the name, because UDisks2 has longer variants such as
    // `NotAuthorizedCanObtain` and `NotAuthorizedDismissed`.
    if (failure.errorName().contains(".NotAuthorized"))
        return "Die nötigen Zugriffsrechte fehlen.";
    return failure.errorMessage();
}

dev_t diskNumberOf(const QVariantMap &block, const QVariantMap &partition, const Objects &objects)
{
    // Only a partition has properties under the partition interface. Its `Table` is the path of
    // the block object for the whole disk: for sdb1 with number 8:17 this gives the 8:16 of sdb. A
    // table that the snapshot lacks yields 0.
    if (partition.isEmpty())
        return block["DeviceNumber"].toULongLong();
    const auto table = partition["Table"].value<QDBusObjectPath>();
    return objects.value(table).value(blockInterface)["DeviceNumber"].toULongLong();
}

} // namespace

std::vector<BlockDevice> blockDevices()
{
    const Objects objects = managedObjects();
    std::vector<BlockDevice> devices;
    for (const auto &[path, interfaces] : objects.asKeyValueRange()) {
        const QVariantMap block = interfaces.value(blockInterface);
        // The snapshot also holds objects that are no block devices, such as the drives
        // themselves.
        if (block.isEmpty())
            continue;
        // A block without a drive names the path "/", which finds no drive object. The empty map
        // then leaves `drivePath` empty and makes both drive flags false.
        const auto drivePath = block["Drive"].value<QDBusObjectPath>();
        const QVariantMap drive = objects.value(drivePath).value(driveInterface);
        const bool isEjectable = drive["Ejectable"].toBool();
        // `HintSystem` outweighs the drive's flags: a system device in an ejectable drive is not
        // removable here, yet still ejectable.
        devices.push_back({
            .objectPath = path.path(),
            .drivePath = drive.isEmpty() ? QString() : drivePath.path(),
            .number = block["DeviceNumber"].toULongLong(),
            .diskNumber = diskNumberOf(block, interfaces.value(partitionInterface), objects),
            .label = block["IdLabel"].toString(),
            .uuid = block["IdUUID"].toString(),
            .isHidden = block["HintIgnore"].toBool(),
            .isRemovable = !block["HintSystem"].toBool() && (drive["Removable"].toBool() || isEjectable),
            .isEjectable = isEjectable,
        });
    }
    return devices;
}

void unmount(const BlockDevice &device)
{
    const QDBusMessage reply = perform(device.objectPath, filesystemInterface, "Unmount");
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw VolumeError(formatted("Die Karte konnte nicht ausgehängt werden. %1", reasonOf(reply)));
}

void releaseMedium(const BlockDevice &device)
{
    // The flag was read from the drive's own properties, so `drivePath` is filled in whenever it
    // is set.
    if (device.isEjectable)
        perform(device.drivePath, driveInterface, "Eject");
}

} // namespace brumelo::udisks
