#include "platform/files/Flushing.h"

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
    std::set<Path> flushed;
    const auto flushItem = [&](const Path &path) {
        const Path item = itemOf(path);
        const auto info = targetInfo(item);
        if (!info)
            throw FileError(FileError::write, item, ENOENT);
        auto method = methods.find(info->device);
        const bool isNewVolume = method == methods.end();
        if (isNewVolume)
            method = methods.emplace(info->device, flushMethodOf(item)).first;
        if (method->second == FlushMethod::volume && isNewVolume)
            flushVolume(item);
        else if (method->second == FlushMethod::items && flushed.insert(item).second)
            flushFile(item);
    };
    // The data before the entries that name it.
    for (const Path &file : m_files)
        flushItem(file);
    for (const Path &folder : m_folders)
        flushItem(folder);
}

} // namespace brumelo
