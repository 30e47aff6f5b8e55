#pragma once

#include "base/Path.h"

#include <QSet>

#include <unordered_map>

namespace brumelo {

/// Finds the paths of a preview on one side, in that side's own spelling: "mp3/0001.mp3" leads into an
/// existing folder "MP3". Each folder is listed once, so an object serves one operation only.
class SyncTree
{
public:
    /// Throws `invalidSyncTarget` when `root` is no folder.
    explicit SyncTree(Path root);

    const Path &root() const { return m_root; }

    /// Where the entry lies, or would lie. Throws `invalidSyncPath` for a path that is empty or could
    /// leave the root, and what `requireAttached` throws.
    Path syncRelativeURL(const QString &path);

    /// Throws `invalidSyncTarget` once the root's volume is gone, even if its mount point is left.
    void requireAttached() const;

private:
    /// From folded names to the names on the disk.
    using Names = std::unordered_map<QString, std::string>;

    Names &namesIn(const Path &folder);

    Path m_root;
    quint64 m_device;
    std::unordered_map<std::string, Names> m_folders;
};

/// Whether `path` lies below one of `folders`, which are given as `foldedName`s.
bool isUnderAnyPath(const QString &path, const QSet<QString> &folders);

} // namespace brumelo
