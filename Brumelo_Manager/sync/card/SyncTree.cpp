#include "sync/card/SyncTree.h"

#include "base/Text.h"
#include "library/LibraryError.h"
#include "platform/files/FileInfo.h"

namespace brumelo {

namespace {

quint64 deviceOfFolder(const Path &folder)
{
    const auto info = targetInfo(folder);
    if (!info || info->kind != FileKind::directory)
        throw LibraryError(LibraryError::invalidSyncTarget);
    return info->device;
}

} // namespace

SyncTree::SyncTree(Path root) : m_root(std::move(root)), m_device(deviceOfFolder(m_root)) {}

Path SyncTree::syncRelativeURL(const QString &path)
{
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (components.isEmpty() || components.contains(u".") || components.contains(u".."))
        throw LibraryError(LibraryError::invalidSyncPath);
    requireAttached();

    Path url = m_root;
    for (const QString &name : components)
        url /= namesIn(url).try_emplace(foldedName(name), name.toStdString()).first->second;
    return url;
}

void SyncTree::requireAttached() const
{
    if (deviceOfFolder(m_root) != m_device)
        throw LibraryError(LibraryError::invalidSyncTarget);
}

SyncTree::Names &SyncTree::namesIn(const Path &folder)
{
    const auto [names, isNew] = m_folders.try_emplace(folder.native());
    if (isNew && isDirectory(folder)) {
        for (const DirectoryEntry &entry : listDirectory(folder))
            names->second.emplace(foldedName(entry.name), entry.path.filename().native());
    }
    return names->second;
}

bool isUnderAnyPath(const QString &path, const QSet<QString> &folders)
{
    const QString folded = foldedName(path);
    for (auto end = folded.indexOf(u'/'); end >= 0; end = folded.indexOf(u'/', end + 1)) {
        if (folders.contains(folded.first(end)))
            return true;
    }
    return false;
}

} // namespace brumelo
