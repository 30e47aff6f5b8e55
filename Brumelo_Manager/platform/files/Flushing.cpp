#include "platform/files/Flushing.h"

#include "base/Parallel.h"
#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"

#include <QFile>

#include <map>
#include <set>

#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace brumelo {

namespace {

/// ext2 shares its number with ext3 and ext4 but keeps no journal; the mount's own type tells them
/// apart. A mount that cannot be found counts as ext2.
bool isMountedWithoutJournal(quint64 device)
{
    QFile mounts("/proc/self/mountinfo");
    if (!mounts.open(QIODevice::ReadOnly))
        return true;
    const QByteArray id = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const auto separator = fields.indexOf("-");
        if (fields.size() > 2 && fields[2] == id && separator > 0 && separator + 1 < fields.size())
            return fields[separator + 1] == "ext2";
    }
    return true;
}

/// Without a trailing separator, so that each item is flushed once.
Path itemOf(const Path &path)
{
    const Path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

} // namespace

FlushMethod flushMethodOf(const Path &path)
{
    struct statfs status{};
    if (::statfs(path.c_str(), &status) != 0)
        throw FileError(FileError::write, path, errno);
    switch (static_cast<unsigned long>(status.f_type)) {
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
        return FlushMethod::none;
    case EXT4_SUPER_MAGIC: {
        const auto info = targetInfo(path);
        return info && !isMountedWithoutJournal(info->device) ? FlushMethod::items : FlushMethod::volume;
    }
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
        return FlushMethod::items;
    default:
        return FlushMethod::volume;
    }
}

Changes::Changes(std::initializer_list<Path> folders) : m_folders(folders) {}

Changes &Changes::file(const Path &file)
{
    m_files.push_back(file);
    return *this;
}

Changes &Changes::folder(const Path &folder)
{
    m_folders.push_back(folder);
    return *this;
}

Changes &Changes::folders(const Paths &folders)
{
    m_folders.insert(m_folders.end(), folders.begin(), folders.end());
    return *this;
}

Changes &Changes::moved(const Path &from, const Path &to)
{
    return folder(from.parent_path()).folder(to.parent_path());
}

void Changes::flush() const
{
    std::map<quint64, FlushMethod> methods;
    std::set<quint64> flushedVolumes;
    std::set<Path> flushed;
    // Gives whether `path` is to be flushed on its own.
    const auto isOwnFlush = [&](const Path &item) {
        const auto info = targetInfo(item);
        if (!info)
            throw FileError(FileError::write, item, ENOENT);
        auto method = methods.find(info->device);
        if (method == methods.end())
            method = methods.emplace(info->device, flushMethodOf(item)).first;
        if (method->second == FlushMethod::volume && flushedVolumes.insert(info->device).second)
            flushVolume(item);
        return method->second == FlushMethod::items && flushed.insert(item).second;
    };

    // The data before the entries that name it. Written and flushed side by side, the files, and then the
    // folders, share the journal's commits and the disk's cache flushes, where one after the other each
    // waits for its own.
    Paths files;
    for (const Path &file : m_files) {
        if (const Path item = itemOf(file); isOwnFlush(item))
            files.push_back(item);
    }
    for (const Path &file : files)
        startFlushing(file);
    forEachInParallel(files.size(), [&](std::size_t index) { flushFile(files[index]); });
    Paths folders;
    for (const Path &folder : m_folders) {
        if (const Path item = itemOf(folder); isOwnFlush(item))
            folders.push_back(item);
    }
    forEachInParallel(folders.size(), [&](std::size_t index) { flushDirectory(folders[index]); });
}

} // namespace brumelo
