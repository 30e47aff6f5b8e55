/*
 * Turns the slash-separated paths of a preview into paths below one root, matching each component
 * by its folded name and taking over the spelling found on the disk. syncRelativeURL walks the
 * components through childOf, which draws on the listings cached in m_folders. isListed reads the
 * same cache without filling it, so it can confirm an entry only after such a walk has listed its
 * folder. requireListed makes a similar check for a single path, without a cache.
 */
#include "sync/card/SyncTree.h"

#include "base/Text.h"
#include "library/LibraryError.h"
#include "platform/files/FileInfo.h"
#include "sync/card/SyncError.h"

#include <algorithm>

namespace brumelo {

namespace {

quint64 deviceOfFolder(const Path &folder)
{
    const auto info = targetInfo(folder);
    if (!info || info->kind != FileKind::directory)
        throw LibraryError(LibraryError::invalidSyncTarget);
    return info->device;
}

QString relativePath(const Path &root, const Path &entry)
{
    return composed(toText(entry.lexically_relative(root)));
}

bool namesEntry(const std::vector<DirectoryEntry> &listing, const QString &key)
{
    return std::ranges::any_of(listing,
                               [&](const DirectoryEntry &listed) { return foldedName(listed.name) == key; });
}

/// FAT gives an entry the same inode by whichever name it was found, while it is in use; a listing's
/// own inode numbers say nothing.
SyncError shortNameError(const Path &root, const Path &alias, const std::vector<DirectoryEntry> &listing,
                         SyncSide side)
{
    const auto found = fileInfo(alias);
    // Gone again since: some entry of that folder.
    QString entry = relativePath(root, alias.parent_path() / "…");
    for (const DirectoryEntry &listed : listing) {
        const auto info = fileInfo(listed.path);
        if (found && info && info->device == found->device && info->inode == found->inode) {
            entry = relativePath(root, listed.path);
            break;
        }
    }
    const QString name = relativePath(root, alias);
    return side == SyncSide::card ? SyncError::shortNameOnCard(name, entry)
                                  : SyncError::shortNameInProfile(name, entry);
}

} // namespace

SyncTree::SyncTree(Path root, SyncSide side)
    : m_root(std::move(root)), m_side(side), m_device(deviceOfFolder(m_root))
{
}

// With a folder "MP3" on the disk, "mp3/0001.mp3" first becomes root/MP3, and 0001.mp3 is then
// looked up in that folder's listing.
Path SyncTree::syncRelativeURL(const QString &path)
{
    // Empty parts are dropped: "a//b" means "a/b", and "/" alone counts as an empty path.
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (components.isEmpty() || components.contains(u".") || components.contains(u".."))
        throw LibraryError(LibraryError::invalidSyncPath);
    requireAttached();

    Path url = m_root;
    // Below a missing folder, nothing can be found.
    bool isThere = true;
    for (const QString &name : components)
        url = isThere ? childOf(url, name, isThere) : url / name;
    return url;
}

bool SyncTree::isListed(const Path &url) const
{
    // The key is the parent's path as text, so the URL has to come unchanged from syncRelativeURL.
    const auto names = m_folders.find(url.parent_path().native());
    return names != m_folders.end() && names->second.contains(foldedName(fileName(url)));
}

void SyncTree::requireAttached() const
{
    // A mount point that is left behind is a plain folder of the volume around it, so its device
    // number differs from the one taken at construction.
    if (deviceOfFolder(m_root) != m_device)
        throw LibraryError(LibraryError::invalidSyncTarget);
}

SyncTree::Names &SyncTree::namesIn(const Path &folder)
{
    // Anything that is no folder gets an empty set of names, which stays cached like a real
    // listing.
    const auto [names, isNew] = m_folders.try_emplace(folder.native());
    if (isNew && isDirectory(folder)) {
        // Where two names fold to the same key, emplace keeps the first one listed.
        for (const DirectoryEntry &entry : listDirectory(folder))
            names->second.emplace(foldedName(entry.name), entry.path.filename().native());
    }
    return names->second;
}

Path SyncTree::childOf(const Path &folder, const QString &name, bool &isThere)
{
    const QString key = foldedName(name);
    // The pointer leads into m_folders and dies when the folder's entry is erased, which is why
    // the name is looked up anew after that.
    const auto listed = [&]() -> const std::string * {
        const Names &names = namesIn(folder);
        const auto found = names.find(key);
        return found != names.end() ? &found->second : nullptr;
    };
    if (const std::string *onDisk = listed())
        return folder / *onDisk;
    const Path asked = folder / name;
    // Clearing isThere makes syncRelativeURL append the remaining names as they were asked for,
    // without touching the disk.
    if (!fileInfo(asked)) {
        isThere = false;
        return asked;
    }
    // Made since the folder was listed, or the short name of another entry.
    m_folders.erase(folder.native());
    if (const std::string *onDisk = listed())
        return folder / *onDisk;
    throw shortNameError(m_root, asked, listDirectory(folder), m_side);
}

void requireListed(const Path &root, const Path &entry, SyncSide side)
{
    // A missing entry passes, as its name cannot have led to another one.
    if (!fileInfo(entry))
        return;
    const std::vector<DirectoryEntry> listing = listDirectory(entry.parent_path());
    if (!namesEntry(listing, foldedName(fileName(entry))))
        throw shortNameError(root, entry, listing, side);
}

bool isUnderAnyPath(const QString &path, const QSet<QString> &folders)
{
    // Tests each parent of the path but not the path itself: for "a/b/c" these are "a" and "a/b",
    // so a folder in the set is not below itself.
    const QString folded = foldedName(path);
    for (auto end = folded.indexOf(u'/'); end >= 0; end = folded.indexOf(u'/', end + 1)) {
        if (folders.contains(folded.first(end)))
            return true;
    }
    return false;
}

} // namespace brumelo
