/*
 * Records what a numbered folder holds beside its tracks, and later tells whether anything there
 * is new or different. Both sides build their entries with seenAs() and their paths from the
 * numbered folder on, and have to go on doing so alike. Entries that have vanished since are no
 * difference.
 */
#include "library/files/FolderContents.h"

#include "library/files/Attempt.h"

#include <map>

namespace brumelo {

namespace {

SeenEntry seenAs(const QString &path, const FileInfo &info)
{
    // A folder's own time can change with its contents. Left out, the loss of one inner file does
    // not make the folder differ.
    if (info.kind == FileKind::directory)
        return {.path = path, .kind = info.kind};
    return {.path = path, .kind = info.kind, .size = info.size, .modified = info.modified};
}

void addSeen(SeenEntries &seen, const DirectoryEntry &entry, const QString &prefix)
{
    const auto info = fileInfo(entry.path);
    if (!info)
        return;
    const QString path = prefix + entry.name;
    seen.push_back(seenAs(path, *info));
    if (info->kind != FileKind::directory)
        return;
    // A subfolder that cannot be read costs no track its listing: a delete of the folder then fails on it
    // before its first change.
    std::vector<DirectoryEntry> inner;
    attempt([&] { inner = listDirectory(entry.path); });
    for (const DirectoryEntry &innerEntry : inner)
        addSeen(seen, innerEntry, path + u'/');
}

using SeenByPath = std::map<QString, SeenEntry>;

bool isAsSeen(const Path &folder, const QString &prefix, const std::set<Path> &tracks, const SeenByPath &seen)
{
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        // Tracks are passed over by path alone; their size and time are not compared here.
        if (tracks.contains(entry.path))
            continue;
        const auto now = fileInfo(entry.path);
        if (!now)
            continue;
        const QString path = prefix + entry.name;
        const auto found = seen.find(path);
        if (found == seen.end() || found->second != seenAs(path, *now))
            return false;
        // Unlike in addSeen(), a subfolder that cannot be listed throws here instead of passing as
        // unchanged.
        if (now->kind == FileKind::directory && !isAsSeen(entry.path, path + u'/', tracks, seen))
            return false;
    }
    return true;
}

} // namespace

SeenEntries seenEntriesOf(const std::vector<DirectoryEntry> &entries)
{
    SeenEntries seen;
    for (const DirectoryEntry &entry : entries)
        addSeen(seen, entry, {});
    return seen;
}

bool holdsOnlyWhatWasSeen(const MusicFolder &folder)
{
    // A folder that is gone holds nothing unseen, and listing it could fail.
    if (!fileInfo(folder.url))
        return true;
    const Paths urls = urlsOf(folder.tracks);
    SeenByPath seen;
    for (const SeenEntry &entry : folder.otherEntries)
        seen.emplace(entry.path, entry);
    return isAsSeen(folder.url, {}, std::set<Path>(urls.begin(), urls.end()), seen);
}

} // namespace brumelo
