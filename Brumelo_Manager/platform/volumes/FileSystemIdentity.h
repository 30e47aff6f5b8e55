#pragma once

#include "base/Path.h"
#include "platform/files/FileInfo.h"

#include <QString>

#include <optional>

namespace brumelo {

/// Tells a mounted file system from one that is mounted later at the same folder. Another card in
/// the same reader, or a tmpfs mounted again, has the device number of the one before, and the kernel
/// gives a new mount the lowest free mount ID, which is often that of the mount that just went.
struct FileSystemIdentity
{
    quint64 device = 0;
    /// Never used again where the kernel offers such an ID (Linux 6.8), else that of the mount table.
    quint64 mount = 0;
    /// The volume's serial or UUID, where the file system has one.
    std::optional<QString> uuid;
    /// Of the folder itself, where the file system has no UUID: a file system mounted anew makes its
    /// folders anew.
    std::optional<FileTime> birth;

    bool operator==(const FileSystemIdentity &) const = default;
};

/// Of the file system that holds `folder` now. Nothing when it is no folder or cannot be examined.
std::optional<FileSystemIdentity> fileSystemOf(const Path &folder) noexcept;

/// A folder with the file system that held it when it was chosen. A card or drive that goes can leave
/// its empty mount point on the system disk, where whatever is written is hidden by the next mount.
struct ChosenFolder
{
    Path path;
    std::optional<FileSystemIdentity> fileSystem;

    /// Remembers the file system that holds `path` now.
    static ChosenFolder at(Path path);

    /// Whether the file system that held the folder when it was chosen still holds it.
    bool isThere() const noexcept;

    bool operator==(const ChosenFolder &) const = default;
};

/// `ChosenFolder::at`, or nothing where no folder was chosen.
std::optional<ChosenFolder> chosenFolder(const std::optional<Path> &path);

} // namespace brumelo
