/*
 * Works out which file system holds a folder, so that a folder chosen earlier can be recognised or
 * found missing later. `fileSystemOf` takes device and mount from the kernel, then looks for a
 * mark of the volume itself: the FAT serial, else the UUID from the volume list, else the folder's
 * time of birth. `ChosenFolder` stores that result and compares it with a new one on each
 * `isThere`.
 */
#include "platform/volumes/FileSystemIdentity.h"

#include "platform/files/Descriptor.h"
#include "platform/volumes/VolumeService.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace brumelo {

namespace {

// Linux 6.8 and later; Debian 12's headers do not name it yet.
constexpr unsigned uniqueMountID = 0x4000;

std::optional<struct statx> examine(int folder, const Path &path = {})
{
    struct statx status;
    // With an empty path, `statx` examines the descriptor itself.
    const int flags = path.empty() ? AT_EMPTY_PATH : 0;
    // An older kernel ignores the unique ID's bit and gives the ordinary mount ID in the same
    // field.
    const unsigned wanted = STATX_TYPE | STATX_MNT_ID | uniqueMountID | STATX_BTIME;
    if (::statx(folder, path.c_str(), flags, wanted, &status) != 0)
        return std::nullopt;
    return status;
}

/// The kernel's own copy of the serial in the boot sector, written as the volume list writes it.
std::optional<QString> fatSerial(int folder)
{
    struct statfs fileSystem;
    quint32 serial = 0;
    // The type is checked first, because the request is meant for the FAT driver alone. The serial
    // 0x0012ABCD becomes "0012-ABCD", leading zeros included.
    if (::fstatfs(folder, &fileSystem) != 0 || fileSystem.f_type != MSDOS_SUPER_MAGIC
        || ::ioctl(folder, FAT_IOCTL_GET_VOLUME_ID, &serial) != 0)
        return std::nullopt;
    return QString::asprintf("%04X-%04X", serial >> 16, serial & 0xffff);
}

/// That of the mounted volume on whose mount the folder lies.
std::optional<QString> volumeUUID(const Path &folder, quint64 mount)
{
    const Path place = resolved(folder);
    std::optional<Path> holder;
    std::optional<QString> uuid;
    for (const Volume &volume : volumeService().mountedVolumes()) {
        const Path mountPoint = resolved(volume.mountPoint);
        const auto status = examine(AT_FDCWD, mountPoint);
        // Where volumes lie one inside another on one mount, the innermost holds the folder.
        if (status && status->stx_mnt_id == mount && isWithin(place, mountPoint)
            && (!holder || isWithin(mountPoint, *holder))) {
            // Both are replaced together: if the inner volume has no UUID, that of the outer one
            // must not remain.
            holder = mountPoint;
            uuid = volume.uuid;
        }
    }
    return uuid;
}

FileTime birthOf(const struct statx &status)
{
    // The nanoseconds tell apart folders made within the same second.
    return FileTime(std::chrono::seconds(status.stx_btime.tv_sec)
                    + std::chrono::nanoseconds(status.stx_btime.tv_nsec));
}

} // namespace

std::optional<FileSystemIdentity> fileSystemOf(const Path &folder) noexcept
{
    try {
        // The folder is held open, so that `statx` and the FAT request see the same one even if
        // something else is mounted there meanwhile. Anything but a folder fails to open.
        const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const auto status = opened.isOpen() ? examine(opened.get()) : std::nullopt;
        if (!status)
            return std::nullopt;
        FileSystemIdentity identity{.device = makedev(status->stx_dev_major, status->stx_dev_minor),
                                    .mount = status->stx_mnt_id};
        identity.uuid = fatSerial(opened.get());
        if (!identity.uuid)
            identity.uuid = volumeUUID(folder, identity.mount);
        // Not every file system records a birth; the mask says whether the field was filled in.
        if (!identity.uuid && (status->stx_mask & STATX_BTIME))
            identity.birth = birthOf(*status);
        return identity;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

ChosenFolder ChosenFolder::at(Path path)
{
    // Runs before the return, because a braced list is evaluated from left to right and `path`
    // would already be moved from.
    auto fileSystem = fileSystemOf(path);
    return {std::move(path), std::move(fileSystem)};
}

std::optional<ChosenFolder> chosenFolder(const std::optional<Path> &path)
{
    return path ? std::optional(ChosenFolder::at(*path)) : std::nullopt;
}

bool ChosenFolder::isThere() const noexcept
{
    // The first test matters: a folder that could not be examined, then or now, would otherwise
    // compare as equal, nothing with nothing.
    return fileSystem && fileSystemOf(path) == fileSystem;
}

} // namespace brumelo
