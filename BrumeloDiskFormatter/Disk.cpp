/*
 * Picks the one volume a request means out of a list of disks and decides whether its disk may be
 * touched. Both ways of finding a target go from the mount path to a single block, compare its
 * UUID and then test the disk; the first step that fails throws, so their order decides which
 * error the user reads. The target is a copy of what the list said, and the later checks compare
 * newer lists with it.
 */
#include "Disk.h"

#include "FormatError.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace brumelo::formatter {

namespace {

// Media are mounted in these places; whatever is mounted elsewhere is part of the system.
bool isSystemMount(const QString &mountPoint)
{
    const QStringList mediaFolders = {"/media/", "/run/media/", "/mnt/"};
    // The added slash lets a mount at the folder itself count as well: "/mnt" becomes "/mnt/" and
    // matches, while "/mntx" becomes "/mntx/" and does not.
    return std::ranges::none_of(mediaFolders,
                                [&](const QString &folder) { return (mountPoint + '/').startsWith(folder); });
}

bool isCard(const Disk &disk)
{
    const auto servesSystem = [](const Block &block) {
        return block.isClaimed || std::ranges::any_of(block.mountPoints, isSystemMount);
    };
    // One block that serves the system rules out the whole disk, because erasing takes every
    // partition with it.
    return disk.isRemovable && !disk.isBuiltIn && std::ranges::none_of(disk.blocks(), servesSystem);
}

template <typename Predicate>
std::optional<Target> onlyTarget(const std::vector<Disk> &disks, Predicate isWanted)
{
    std::vector<Target> targets;
    for (const Disk &disk : disks) {
        for (const Block &block : disk.blocks()) {
            if (isWanted(block))
                targets.push_back({disk, block});
        }
    }
    // Two matches are treated like none. If two volumes are mounted over each other at one path,
    // both list it, and taking either would be a guess.
    return targets.size() == 1 ? std::optional(targets.front()) : std::nullopt;
}

// The path is only ever compared with the system's own mount points, so a link in it leads nowhere.
std::optional<Target> targetMountedAt(const std::vector<Disk> &disks, const QString &path)
{
    const QString mountPoint = QDir::cleanPath(path);
    // cleanPath resolves ".." by text alone and would turn "/media/a/../b" into "/media/b", so the
    // test looks at the path as it was given.
    if (mountPoint == "/" || path.split('/').contains(".."))
        return std::nullopt;
    return onlyTarget(disks, [&](const Block &block) { return block.mountPoints.contains(mountPoint); });
}

void requireIdentity(const Block &volume, const QString &expectedUUID)
{
    // A volume without a UUID cannot be told from another one, so it is refused even if the
    // expected UUID is empty too.
    if (volume.uuid.isEmpty() || volume.uuid != expectedUUID)
        throw FormatError{FormatError::targetChanged};
}

void requireErasable(const Disk &disk)
{
    if (!isCard(disk))
        throw FormatError{FormatError::notRemovable};
    // The limit itself still passes: 32,000,000,000 bytes are accepted, one more is not.
    if (disk.whole.size == 0 || disk.whole.size > maximumCardBytes)
        throw FormatError{FormatError::unsupportedCapacity};
}

} // namespace

std::vector<Block> Disk::blocks() const
{
    std::vector<Block> all = partitions;
    all.push_back(whole);
    return all;
}

Target targetForErasing(const std::vector<Disk> &disks, const QString &path, const QString &expectedUUID)
{
    const auto target = targetMountedAt(disks, path);
    if (!target)
        throw FormatError{FormatError::invalidTarget};
    requireIdentity(target->volume, expectedUUID);
    requireErasable(target->disk);
    return *target;
}

Target targetForCleanup(const std::vector<Disk> &disks, const QString &path, const QString &expectedUUID)
{
    const auto target = targetMountedAt(disks, path);
    if (!target)
        throw FormatError{FormatError::cleanupInvalidTarget};
    requireIdentity(target->volume, expectedUUID);
    // There is no limit on the size here, since a cleanup leaves the partitions as they are.
    if (!isCard(target->disk))
        throw FormatError{FormatError::cleanupNotRemovable};
    return *target;
}

void confirmForErasing(const std::vector<Disk> &disks, const Target &target)
{
    // After unmounting there is no mount point left to search for, so the object path has to do.
    // It may name another card by now, which is why size, UUID and the disk's properties are all
    // compared again.
    const auto current =
        onlyTarget(disks, [&](const Block &block) { return block.objectPath == target.volume.objectPath; });
    if (!current || current->disk.whole.size != target.disk.whole.size)
        throw FormatError{FormatError::targetChanged};
    requireIdentity(current->volume, target.volume.uuid);
    requireErasable(current->disk);
}

bool isFreshlyPartitioned(const Disk &disk, const Target &target)
{
    // A list that still shows the old volume with its UUID fails here, so a caller can ask
    // repeatedly until the new partition appears.
    return isCard(disk) && disk.whole.size == target.disk.whole.size && disk.partitions.size() == 1
           && disk.partitions.front().size > 0 && disk.partitions.front().uuid.isEmpty();
}

} // namespace brumelo::formatter
