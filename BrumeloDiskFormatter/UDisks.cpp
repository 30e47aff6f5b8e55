/*
 * Translates between UDisks2's objects on the system bus and the plain disks and blocks used
 * elsewhere. One call fetches all objects, which are then joined by their paths: a whole disk
 * names its drive, and each partition names the disk whose table it is in. Actions on a block go
 * through perform, which waits for the reply and turns a failure into a FormatError. Blocks are
 * snapshots, so after an action the list has to be read again to see its effect.
 */
#include "UDisks.h"

#include "FormatError.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include <climits>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace brumelo::formatter::udisks {

namespace {

const QString service = "org.freedesktop.UDisks2";

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

// An interface that the object lacks gives an empty map, and properties read from that become
// empty, 0 or false.
QVariantMap properties(const Interfaces &object, const char *interface)
{
    return object.value(service + '.' + interface);
}

Objects managedObjects()
{
    const QDBusMessage reply = QDBusConnection::systemBus().call(QDBusMessage::createMethodCall(
        service, "/org/freedesktop/UDisks2", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects"));
    // An empty result would look like a computer without disks, so a failed call throws.
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw FormatError{FormatError::cannotInspectDisk};
    return qdbus_cast<Objects>(reply.arguments().value(0));
}

QVariant perform(const Block &block, const char *interface, const char *method, QVariantList arguments = {})
{
    auto request =
        QDBusMessage::createMethodCall(service, block.objectPath, service + '.' + interface, method);
    // The methods called here take a map of options as their last argument; it is added in this
    // place and stays empty.
    request.setArguments(arguments << QVariantMap());
    // Unmounting first writes out cached data, which can outlast the default time limit of a call.
    const QDBusMessage reply = QDBusConnection::systemBus().call(request, QDBus::Block, INT_MAX);
    // This is an error reply as well, so it has to be tested before the general case. A successful
    // reply has an empty error name.
    if (reply.errorName().endsWith(".DeviceBusy"))
        throw FormatError{FormatError::diskutil, "Ein Programm greift noch auf die Karte zu."};
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw FormatError{FormatError::diskutil, reply.errorMessage()};
    return reply.arguments().value(0);
}

/// UDisks2 sends paths as bytes with a final NUL.
QString pathFrom(const QByteArray &bytes)
{
    // Going through the pointer ends the text at the NUL, which would otherwise become its last
    // character.
    return QString::fromUtf8(bytes.constData());
}

/// The devices that are swap space or hold a swap file.
QList<dev_t> swapDevices()
{
    QFile table("/proc/swaps");
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QList<dev_t> devices;
    // The first line holds the column titles.
    for (const QByteArray &line : table.readAll().split('\n').mid(1)) {
        struct stat status;
        // The path is the first column and is decoded only after the split, because its blanks are
        // written as "\040". The empty piece at the end of the table fails in stat and adds
        // nothing.
        if (::stat(line.simplified().split(' ').first().replace("\\040", " "), &status) == 0)
            devices << (S_ISBLK(status.st_mode) ? status.st_rdev : status.st_dev);
    }
    return devices;
}

bool hasHolders(dev_t device)
{
    // The kernel lists in this folder the devices that are built on top of this one, for example
    // "8:1" below an open encrypted volume.
    return !QDir(QString("/sys/dev/block/%1:%2/holders").arg(major(device)).arg(minor(device))).isEmpty();
}

Block blockFrom(const QDBusObjectPath &path, const Interfaces &object)
{
    const QVariantMap values = properties(object, "Block");
    Block block{
        .objectPath = path.path(),
        .devicePath = pathFrom(values["Device"].toByteArray()),
        .number = values["DeviceNumber"].toULongLong(),
        .size = values["Size"].toULongLong(),
        .uuid = values["IdUUID"].toString(),
    };
    // The mount points arrive as a list of byte arrays that is still marshalled, which
    // toStringList could not read. A block without a file system gives an empty list.
    for (const QByteArray &mountPoint :
         qdbus_cast<QByteArrayList>(properties(object, "Filesystem")["MountPoints"]))
        block.mountPoints << pathFrom(mountPoint);
    block.isClaimed = swapDevices().contains(block.number) || hasHolders(block.number);
    return block;
}

Disk diskFrom(const QDBusObjectPath &path, const Objects &objects)
{
    const QVariantMap block = properties(objects[path], "Block");
    const QVariantMap drive = properties(objects[block["Drive"].value<QDBusObjectPath>()], "Drive");
    // Missing properties lead to a refusal later: without the hint a disk counts as built in, and
    // without both drive flags as not removable.
    Disk disk{
        .whole = blockFrom(path, objects[path]),
        .isBuiltIn = block.value("HintSystem", true).toBool(),
        .isRemovable = drive["Removable"].toBool() || drive["Ejectable"].toBool(),
    };
    for (const auto &[otherPath, other] : objects.asKeyValueRange()) {
        // An object that is no partition gives an empty path here, which matches no disk.
        if (properties(other, "Partition")["Table"].value<QDBusObjectPath>() == path)
            disk.partitions.push_back(blockFrom(otherPath, other));
    }
    return disk;
}

} // namespace

std::vector<Disk> disks()
{
    const Objects objects = managedObjects();
    std::vector<Disk> all;
    for (const auto &[path, object] : objects.asKeyValueRange()) {
        // Drives and other objects have no block interface. Partitions are left out because
        // diskFrom adds them to their disk.
        if (!properties(object, "Block").isEmpty() && properties(object, "Partition").isEmpty())
            all.push_back(diskFrom(path, objects));
    }
    return all;
}

void unmount(const Block &block)
{
    perform(block, "Filesystem", "Unmount");
}

QString repartition(const Block &wholeDisk)
{
    // The partition starts 1,048,576 bytes into the card and so leaves the first sector, which
    // holds the table, alone.
    constexpr qulonglong offset = 1 << 20;
    constexpr qulonglong allThatIsLeft = 0;
    constexpr char fat32WithLBA[] = "0x0c";
    // This writes an empty partition table and has to come first, because UDisks2 offers
    // CreatePartition only on a block that has one.
    perform(wholeDisk, "Block", "Format", {"dos"});
    const QVariant partition =
        perform(wholeDisk, "PartitionTable", "CreatePartition", {offset, allThatIsLeft, fat32WithLBA, ""});
    return partition.value<QDBusObjectPath>().path();
}

void rescan(const Block &block)
{
    // mkfs.fat writes to the device without going through UDisks2. Reading the block again makes
    // the new UUID appear in the list, and formatVolume waits for that.
    perform(block, "Block", "Rescan");
}

} // namespace brumelo::formatter::udisks
