#pragma once

#include "base/Path.h"

#include <QSet>

#include <unordered_map>

namespace brumelo {

enum class SyncSide { profile, card };

/// Finds the paths of a preview on one side, in that side's own spelling: "mp3/0001.mp3" leads into an
/// existing folder "MP3". It leads only to entries that a listing names: FAT finds an entry by its
/// short name too, and "HOERSP~1" would reach the folder "Hoerspiele fuer Kinder". Each folder is
/// listed once, and again where an entry turns up that its listing did not name, so an object serves
/// one operation only.
class SyncTree
{
public:
    /// Throws `invalidSyncTarget` when `root` is no folder.
    SyncTree(Path root, SyncSide side);

    const Path &root() const { return m_root; }

    /// Where the entry lies, or would lie. Throws `invalidSyncPath` for a path that is empty or could
    /// leave the root, `SyncError` where a part of it reaches another entry by that entry's short name,
    /// and what `requireAttached` throws.
    Path syncRelativeURL(const QString &path);

    /// Whether the listing of its folder named the entry that `syncRelativeURL` gave.
    bool isListed(const Path &url) const;

    /// Throws `invalidSyncTarget` once the root's volume is gone, even if its mount point is left.
    void requireAttached() const;

private:
    /// From folded names to the names on the disk.
    using Names = std::unordered_map<QString, std::string>;

    Names &namesIn(const Path &folder);
    Path childOf(const Path &folder, const QString &name, bool &isThere);

    Path m_root;
    SyncSide m_side;
    quint64 m_device;
    std::unordered_map<std::string, Names> m_folders;
};

/// Throws `SyncError` when `entry`, below `root`, exists but its folder's listing does not name it: the
/// file system took the name for another entry's short name.
void requireListed(const Path &root, const Path &entry, SyncSide side);

/// Whether `path` lies below one of `folders`, which are given as `foldedName`s.
bool isUnderAnyPath(const QString &path, const QSet<QString> &folders);

} // namespace brumelo
