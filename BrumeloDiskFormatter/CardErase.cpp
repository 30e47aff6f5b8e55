#include "CardErase.h"

#include "FormatError.h"
#include "MountTable.h"
#include "UDisks.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace brumelo::formatter {

namespace {

void unmountAll(const Disk &disk, const Block &chosenVolume)
{
    // The chosen volume goes last, so that a refusal leaves it mounted.
    auto blocks = disk.blocks();
    std::ranges::partition(blocks, [&](const Block &block) { return block.number != chosenVolume.number; });
    for (const Block &block : blocks) {
        for (qsizetype mounts = block.mountPoints.size(); mounts > 0; --mounts)
            udisks::unmount(block);
    }
}

// The kernel also knows of users that UDisks2 cannot see, such as a mount in another namespace.
void requireUnused(const Block &wholeDisk)
{
    const int descriptor = ::open(qUtf8Printable(wholeDisk.devicePath), O_RDONLY | O_EXCL | O_CLOEXEC);
    if (descriptor < 0)
        throw FormatError{FormatError::diskutil, "Die Karte ist noch in Benutzung."};
    ::close(descriptor);
}

/// UDisks2 learns of changes through udev, a moment after they happen.
template <typename Predicate>
Block awaitPartition(const QString &objectPath, Predicate isReady)
{
    for (const QDeadlineTimer deadline(std::chrono::seconds(60)); !deadline.hasExpired();
         QThread::msleep(100)) {
        for (const Disk &disk : udisks::disks()) {
            for (const Block &partition : disk.partitions) {
                if (partition.objectPath == objectPath && isReady(disk, partition))
                    return partition;
            }
        }
    }
    throw FormatError{FormatError::mountFailed};
}

/// Gives the new volume's UUID. UDisks2 itself would choose FAT16 for a small card.
QString createFileSystem(const Block &partition)
{
    const QString serial = QString::asprintf("%08X", QRandomGenerator::system()->generate() | 1);
    QProcess mkfs;
    mkfs.start("/sbin/mkfs.fat", {"-F", "32", "-n", "BRUMELO", "-i", serial, partition.devicePath});
    if (mkfs.waitForFinished(-1) && mkfs.exitStatus() == QProcess::NormalExit && mkfs.exitCode() == 0)
        return serial.left(4) + '-' + serial.right(4);

    QString reason = QString::fromUtf8(mkfs.readAllStandardError()).trimmed();
    if (mkfs.error() == QProcess::FailedToStart)
        reason = "mkfs.fat konnte nicht gestartet werden.";
    else if (reason.isEmpty())
        reason = QString("mkfs.fat beendete den Vorgang mit Status %1.").arg(mkfs.exitCode());
    throw FormatError{FormatError::diskutil, reason};
}

// UDisks2 gives a volume, and the right to eject it, to whoever asks for the mount.
bool mountFor(const Caller &caller, const Block &partition)
{
    return runAs(caller, "/usr/bin/udisksctl", {"mount", "--block-device", partition.devicePath});
}

Block mounted(const QString &partitionPath, const QString &uuid, const Caller &caller)
{
    const auto isNewVolume = [&](const Disk &, const Block &block) { return block.uuid == uuid; };
    const auto isMounted = [&](const Disk &disk, const Block &block) {
        return isNewVolume(disk, block) && !block.mountPoints.isEmpty();
    };

    // A desktop may mount the new volume by itself, also while we try.
    const Block partition = awaitPartition(partitionPath, isNewVolume);
    if (partition.mountPoints.isEmpty() && !mountFor(caller, partition)
        && awaitPartition(partitionPath, isNewVolume).mountPoints.isEmpty())
        throw FormatError{FormatError::mountFailed};
    return awaitPartition(partitionPath, isMounted);
}

} // namespace

ErasedCard formatVolume(const QString &volumePath, const QString &expectedUUID, const Caller &caller)
{
    const Target target = targetForErasing(udisks::disks(), volumePath, expectedUUID);
    // The user chose a volume, not a folder of one that is mounted a second time.
    if (!isVolumeRootAt(volumePath, target.volume.number))
        throw FormatError{FormatError::invalidTarget};
    unmountAll(target.disk, target.volume);

    // Unmounting can take long enough for the card to be swapped.
    confirmForErasing(udisks::disks(), target);
    requireUnused(target.disk.whole);

    const QString partitionPath = udisks::repartition(target.disk.whole);
    const Block partition = awaitPartition(
        partitionPath, [&](const Disk &disk, const Block &) { return isFreshlyPartitioned(disk, target); });
    const QString uuid = createFileSystem(partition);
    udisks::rescan(partition);
    return {mounted(partitionPath, uuid, caller).mountPoints.first(), uuid};
}

} // namespace brumelo::formatter
