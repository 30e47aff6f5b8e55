/*
 * Deletes one of two named folders from the root of a removable volume, working from open
 * descriptors instead of full paths. The name is checked first, then UDisks2's list yields the
 * target, and the folder opened at its path has to be on that device and the root of its mount.
 * Only then does the recursive removal start, followed by a sync and a last look for the name.
 * Each open folder is closed by its owner, also when an error is thrown on the way.
 */
#include "ProtectedDirectory.h"

#include "FormatError.h"
#include "MountTable.h"
#include "UDisks.h"

#include <QDir>

#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brumelo::formatter {

namespace {

using Directory = std::unique_ptr<DIR, int (*)(DIR *)>;

FormatError fileSystemError(int code)
{
    switch (code) {
    case EROFS:
        return {FormatError::fileSystem, "Das Laufwerk ist schreibgeschützt."};
    // Opening a folder across a mount gives EXDEV when RESOLVE_NO_XDEV is set, and removing a
    // mount point gives EBUSY; both mean the same to the user.
    case EXDEV:
    case EBUSY:
        return {FormatError::fileSystem, "In dem Ordner ist ein anderes Laufwerk eingehängt."};
    default:
        return {FormatError::fileSystem, QString("Das Dateisystem meldet den Fehler %1.").arg(code)};
    }
}

/// Null, with `errno` set, on failure.
Directory openDirectory(int parent, const char *path, quint64 restrictions = 0)
{
    // O_NOFOLLOW would look at the last part of the path only, whereas RESOLVE_NO_SYMLINKS refuses
    // a link in any part.
    const open_how how{.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC,
                       .resolve = RESOLVE_NO_SYMLINKS | restrictions};
    const auto descriptor = int(::syscall(SYS_openat2, parent, path, &how, sizeof how));
    return {descriptor < 0 ? nullptr : ::fdopendir(descriptor), ::closedir};
}

std::optional<mode_t> modeOf(int parent, const char *name)
{
    struct stat status;
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return status.st_mode;
    // Only a missing name gives an empty result. Any other error throws, so that an entry that
    // cannot be examined is not taken for one that is gone.
    if (errno != ENOENT)
        throw fileSystemError(errno);
    return std::nullopt;
}

// All names are collected before the caller deletes anything, because deleting during the walk can
// make readdir miss entries.
QByteArrayList namesIn(DIR *directory)
{
    QByteArrayList names;
    while (const dirent *entry = ::readdir(directory))
        names << entry->d_name;
    names.removeOne(".");
    names.removeOne("..");
    return names;
}

// Each step is relative to a folder that is already open, so nothing swapped in meanwhile leads out.
void removeEntry(int parent, const char *name)
{
    // A link is not a folder here, so the link itself is removed and not what it points to. An
    // entry that has vanished gets the mode 0, goes to unlinkat as a file, and its ENOENT is
    // accepted.
    const bool isFolder = S_ISDIR(modeOf(parent, name).value_or(0));
    if (isFolder) {
        const Directory folder = openDirectory(parent, name, RESOLVE_BENEATH | RESOLVE_NO_XDEV);
        if (!folder)
            throw fileSystemError(errno);
        // The children go first, since AT_REMOVEDIR takes only an empty folder.
        for (const QByteArray &child : namesIn(folder.get()))
            removeEntry(::dirfd(folder.get()), child);
    }
    if (::unlinkat(parent, name, isFolder ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        throw fileSystemError(errno);
}

// A folder of the card that is mounted elsewhere as well belongs to the same device, but its
// protected folder is no system's.
Directory openVolume(const QString &path, const Block &volume)
{
    Directory root = openDirectory(AT_FDCWD, qUtf8Printable(QDir::cleanPath(path)));
    struct stat status;
    // The device number shows whether another volume has been mounted at the path since the list
    // was read.
    if (!root || ::fstat(::dirfd(root.get()), &status) != 0 || status.st_dev != volume.number
        || !isVolumeRoot(::dirfd(root.get()), path))
        throw FormatError{FormatError::cleanupInvalidTarget};
    return root;
}

} // namespace

void removeProtectedSystemDirectory(const QString &volumePath, const QString &expectedUUID,
                                    const QString &directoryName)
{
    // The exact comparison also keeps slashes and ".." out of the name that is deleted below.
    if (directoryName != ".Spotlight-V100" && directoryName != ".fseventsd")
        throw FormatError{FormatError::directoryNotAllowed};
    const Target target = targetForCleanup(udisks::disks(), volumePath, expectedUUID);
    const Directory volume = openVolume(volumePath, target.volume);
    const int root = ::dirfd(volume.get());
    const QByteArray name = directoryName.toUtf8();

    const auto mode = modeOf(root, name);
    if (!mode)
        return;
    if (S_ISLNK(*mode))
        throw FormatError{FormatError::directoryNotAllowed};

    removeEntry(root, name);
    // The deletion may so far exist only in memory. It is written out before success is reported,
    // since the card may be pulled right after.
    if (::syncfs(root) != 0)
        throw fileSystemError(errno);
    if (modeOf(root, name))
        throw FormatError{FormatError::directoryStillPresent};
}

} // namespace brumelo::formatter
