#include "sync/card/SyncTransfer.h"

#include "audiofiles/MP3MetadataSanitizer.h"
#include "base/Assign.h"
#include "base/Async.h"
#include "base/Text.h"
#include "library/LibraryError.h"
#include "library/files/Leftovers.h"
#include "library/profiles/StorageLocations.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"
#include "sync/card/CardNames.h"
#include "sync/card/PreviewedCard.h"
#include "sync/card/SyncError.h"
#include "sync/card/SyncIndex.h"
#include "sync/card/SyncTree.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <optional>
#include <set>

namespace brumelo {

namespace {

using namespace std::chrono_literals;
using Change = LibrarySyncChange;

bool isRemoval(const Change &change)
{
    return change.operation == LibrarySyncOperation::removed;
}

QStringList pathsWhere(const LibrarySyncChanges &changes, bool (*isWanted)(const Change &))
{
    QStringList paths;
    for (const Change &change : changes) {
        if (isWanted(change))
            paths << change.path;
    }
    return paths;
}

QStringList pathsWhere(const LibrarySyncPreview &preview, bool (*isWanted)(const Change &))
{
    return pathsWhere(preview.changes, isWanted);
}

/// Its removals, and the system files that the sync leaves on the card.
LibrarySyncChanges cardOnlyEntries(const LibrarySyncPreview &preview)
{
    LibrarySyncChanges entries;
    std::ranges::copy_if(preview.changes, std::back_inserter(entries), isRemoval);
    std::ranges::copy(preview.keptOnCard, std::back_inserter(entries));
    std::ranges::sort(entries, syncChangeOrder);
    return entries;
}

/// The system folders, by `foldedName`, whose announcements stay on the card while a file of the
/// profile has their name: the sync leaves such a file out, so no change names it.
QSet<QString> keptFoldersTakenByAFile(const LibrarySyncPreview &preview, SyncTree &local)
{
    QSet<QString> folders;
    for (const Change &entry : preview.keptOnCard)
        folders.insert(entry.path.section(u'/', 0, 0));
    QSet<QString> files;
    for (const QString &folder : folders) {
        if (const auto info = fileInfo(local.syncRelativeURL(folder));
            info && info->kind != FileKind::directory)
            files.insert(foldedName(folder));
    }
    return files;
}

/// By length, so that `std::less` puts a folder before its entries and `std::greater` after them.
QStringList sortedByLength(QStringList paths, auto order)
{
    std::ranges::sort(paths, [&](const QString &first, const QString &second) {
        return first.size() == second.size() ? first < second : order(first.size(), second.size());
    });
    return paths;
}

void requireSeparate(const Path &contentURL, const Path &cardURL)
{
    if (isSameOrInside(contentURL, cardURL))
        throw LibraryError(LibraryError::invalidSyncTarget);
}

/// A preview outlives a recovery that failed halfway, and the return of the profile's drive. Its
/// removals would then take from the card what the profile has.
void requireCardOnly(const QStringList &removals, SyncTree &local)
{
    for (const QString &path : removals) {
        const Path item = local.syncRelativeURL(path);
        if (fileInfo(item) && !isSystemMetadataOnCard(fileName(item)))
            throw SyncError::profileChanged();
    }
}

/// It holds nothing that the profile lacks: a copy on its way, or the former version of a track. Gives
/// whether there was one.
bool removeLeftover(const Path &leftover)
{
    const auto info = fileInfo(leftover);
    const bool isCopy = info && info->kind == FileKind::regular;
    if (isCopy)
        removeItem(leftover);
    return isCopy;
}

/// Gives the folders made, the outermost first.
Paths replaceByFolder(const Path &target)
{
    if (const auto existing = fileInfo(target); existing && existing->kind != FileKind::directory)
        removeItem(target);
    return createDirectories(target);
}

/// The folders whose entries the removals changed and that stay: those removed need no flush.
Paths foldersKeptAfter(const Paths &removed, const Path &root)
{
    const std::set<Path> gone(removed.begin(), removed.end());
    const auto isGone = [&](Path folder) {
        for (; folder != root && folder.has_relative_path(); folder = folder.parent_path()) {
            if (gone.contains(folder))
                return true;
        }
        return false;
    };
    Paths kept;
    for (const Path &item : removed) {
        if (!isGone(item.parent_path()))
            kept.push_back(item.parent_path());
    }
    return kept;
}

void writeContent(const Path &source, File &output)
{
    if (isSyncedWithoutPictures(source))
        return MP3MetadataSanitizer::stripPictures(source, output);
    const File original = File::openForReading(source);
    const FileInfo info = original.info();
    output.append(original, 0, info.size);
    output.setModified(info.modified);
}

/// Where a copy goes on the card.
struct CardTarget
{
    Path url;
    /// The card's listing named it when the sync looked.
    bool isListed = false;
};

/// A copy on the card that waits for its name.
struct WrittenCopy
{
    TemporaryItem copy;
    CardTarget target;
};

WrittenCopy writeToCard(const Path &source, const CardTarget &target)
{
    TemporaryItem copy(workingPath(target.url.parent_path(), ".brumelo-sync-", ".tmp"));
    File output = File::create(copy.path(), Access::shared, target.url);
    writeContent(source, output);
    output.close();
    return {std::move(copy), target};
}

/// A folder of the card whose place a file of the profile takes, once the removals have taken what the
/// preview saw in it. Whatever else it holds came since: a copy of the card for a second box, which has
/// its volume UUID, may stand in its place, and the copy waits for its name longer than its step lasts.
void removeEmptiedFolder(const Path &folder)
{
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        // The index leaves these out, and so does the preview.
        if (!isSystemMetadataOnCard(entry.name))
            throw LibraryError(LibraryError::syncTargetChanged);
    }
    removeItem(folder);
}

void putBack(const Path &former, const Path &target) noexcept
{
    try {
        moveItem(former, target);
    } catch (const FileError &) {
        // The next preview shows the track as missing, and the old file under its working name.
    }
}

/// A former version of the track steps aside under a working name and keeps its clusters: FAT would
/// free them at a rename over it and may write its table before the folder, and fsck.fat then empties
/// a track whose name still points at them. Gives the working name; the former version goes once its
/// successor's name is on the medium.
std::optional<Path> putIntoPlace(WrittenCopy &written, const Path &root)
{
    const Path &target = written.target.url;
    std::optional<Path> former;
    const auto existing = fileInfo(target);
    // Something that came since, maybe another copy of this sync that took the name as its short name.
    if (existing && !written.target.isListed)
        requireListed(root, target, SyncSide::card);
    if (existing && existing->kind == FileKind::directory) {
        removeEmptiedFolder(target);
    } else if (existing) {
        former = workingPath(target.parent_path(), ".brumelo-sync-", ".tmp");
        moveItem(target, *former);
    }
    try {
        moveItem(written.copy.path(), target);
    } catch (const FileError &error) {
        if (former)
            putBack(*former, target);
        // Named for the user's file: a name that the card refuses fails here.
        throw FileError(FileError::write, target, error.code());
    }
    written.copy.keep();
    return former;
}

Paths foldersOf(const std::vector<Path> &items)
{
    Paths folders;
    for (const Path &item : items)
        folders.push_back(item.parent_path());
    return folders;
}

/// Writes copies onto a card, and flushes it while more is written, so that the medium never waits
/// for the last file.
///
/// A copy takes its target's name only once a flush has put its data on the medium. A card pulled
/// before keeps the old file: it could otherwise keep the new name, size and time without the data,
/// and pass for synced. The old file itself is removed only after the next flush. On a card flushed
/// whole, names change only while no copy of the sync waits unflushed.
class CardWriter
{
public:
    explicit CardWriter(Path root)
        : m_root(std::move(root)), m_isFlushedWhole(flushMethodOf(m_root) == FlushMethod::volume)
    {
    }
    Q_DISABLE_COPY_MOVE(CardWriter)

    /// After a failure, the old files go as well once their successors' names are on the medium.
    ~CardWriter()
    {
        try {
            if (m_flush.valid())
                m_flush.wait();
            if (m_formerUnflushed.empty() && m_formerFlushing.empty())
                return;
            Changes formerFolders;
            formerFolders.folders(foldersOf(m_formerFlushing)).folders(foldersOf(m_formerUnflushed));
            flush(formerFolders);
            for (const Path &former : m_formerFlushing)
                removeQuietly(former);
            for (const Path &former : m_formerUnflushed)
                removeQuietly(former);
            flush(formerFolders);
        } catch (const std::exception &) {
            // The card is gone, or broken; the next sync removes what is left.
        }
    }

    void write(const Path &source, const CardTarget &target)
    {
        std::optional<WrittenCopy> written;
        try {
            written.emplace(writeToCard(source, target));
        } catch (const FileError &error) {
            // The copies that wait for their names, and the old files that wait to go, hold room.
            if (error.code() != ENOSPC || !holdsRoom())
                throw;
            finish({});
            written.emplace(writeToCard(source, target));
        }
        m_unflushed.push_back(std::move(*written));
        keepGoing();
    }

    /// Ends with all that the sync changed on the medium: the copies' folders, and `others`.
    void finish(Changes others)
    {
        join();
        flush(pending(m_unflushed, m_formerUnflushed));
        removeFormer(m_formerUnflushed);
        putIntoPlace(m_unflushed);
        flush(Changes{}.folders(foldersOf(m_formerUnflushed)));
        removeFormer(m_formerUnflushed);
        flush(others.folders(std::exchange(m_changed, {})));
    }

private:
    static constexpr auto interval = 250ms;

    /// Starts the next flush when the previous one has ended, and throws that one's error.
    void keepGoing()
    {
        if (std::chrono::steady_clock::now() < m_nextStart
            || (m_flush.valid() && m_flush.wait_for(0s) != std::future_status::ready))
            return;
        join();
        m_flushing = std::exchange(m_unflushed, {});
        m_formerFlushing = std::exchange(m_formerUnflushed, {});
        m_flush = std::async(std::launch::async,
                             [this, batch = pending(m_flushing, m_formerFlushing)] { flush(batch); });
        m_nextStart = std::chrono::steady_clock::now() + interval;
    }

    /// The copies' data, before they take their names, and the names that replaced old files, before
    /// these go. The other entries wait for the end: no step before relies on them.
    static Changes pending(const std::vector<WrittenCopy> &copies, const std::vector<Path> &formers)
    {
        Changes changes;
        for (const WrittenCopy &written : copies)
            changes.file(written.copy.path());
        return changes.folders(foldersOf(formers));
    }

    /// FAT is flushed whole at every step, whatever `changes` names: each relies on all before it.
    void flush(const Changes &changes) const { (m_isFlushedWhole ? Changes{m_root} : changes).flush(); }

    /// Waits for the running flush, and gives names to the copies that it put on the medium.
    void join()
    {
        if (!m_flush.valid())
            return;
        m_flush.get();
        if (m_isFlushedWhole && !m_unflushed.empty())
            flushWrittenMeanwhile();
        removeFormer(m_formerFlushing);
        putIntoPlace(m_flushing);
    }

    /// The copies written while the last flush ran would still wait dirty while the names change, and the
    /// flush after the renames would write their data first. The kernel's writeback of the card, running
    /// meanwhile, may write its folders and table before the renamed entries have their clusters and
    /// size: a cut then leaves empty tracks. Flushed now, the card holds nothing else of this sync when
    /// the names change, and these copies take their names in the same pass.
    void flushWrittenMeanwhile()
    {
        flushVolume(m_root);
        std::ranges::move(m_unflushed, std::back_inserter(m_flushing));
        m_unflushed.clear();
        std::ranges::move(m_formerUnflushed, std::back_inserter(m_formerFlushing));
        m_formerUnflushed.clear();
    }

    bool holdsRoom() const
    {
        return !m_unflushed.empty() || !m_flushing.empty() || !m_formerUnflushed.empty()
               || !m_formerFlushing.empty();
    }

    void putIntoPlace(std::vector<WrittenCopy> &copies)
    {
        const bool isAny = !copies.empty();
        try {
            for (WrittenCopy &written : std::exchange(copies, {})) {
                m_changed.push_back(written.target.url.parent_path());
                if (auto former = brumelo::putIntoPlace(written, m_root))
                    m_formerUnflushed.push_back(std::move(*former));
            }
        } catch (const std::exception &) {
            // The names taken before the refused one, and an old file given its name back, need the
            // same flush: else a card pulled after the error may hold them empty.
            flushNamesQuietly();
            throw;
        }
        // FAT writes an entry under its new name at once, but without the file's first cluster and
        // size, which follow only with the file's own writeback: any write of the card in between, such
        // as the next copy's close where the card is mounted with `flush`, leaves an empty track under
        // the name. So the entries go right away, with the removals of the old names in the same pass:
        // a file's own flush would write its entry alone, beside an old name on the same clusters.
        if (m_isFlushedWhole && isAny)
            flushVolume(m_root);
    }

    void flushNamesQuietly() const noexcept
    {
        try {
            if (m_isFlushedWhole)
                flushVolume(m_root);
        } catch (const std::exception &) {
            // The error that called for this is the one to report.
        }
    }

    static void removeFormer(std::vector<Path> &formers)
    {
        for (const Path &former : std::exchange(formers, {}))
            removeItem(former);
    }

    Path m_root;
    /// FAT and whatever is not known to order its entries by itself.
    bool m_isFlushedWhole;
    std::future<void> m_flush;
    std::chrono::steady_clock::time_point m_nextStart = std::chrono::steady_clock::now() + interval;
    /// Written since the running flush began, and written before it.
    std::vector<WrittenCopy> m_unflushed;
    std::vector<WrittenCopy> m_flushing;
    /// Old files whose successors took their names since the running flush began, and before it.
    std::vector<Path> m_formerUnflushed;
    std::vector<Path> m_formerFlushing;
    /// The folders that copies entered, or old files left.
    Paths m_changed;
};

/// Adds each folder made to `made`, the outermost first.
void createFolders(const Path &folder, Paths &made)
{
    const Paths missing = createDirectories(folder);
    made.insert(made.end(), missing.begin(), missing.end());
}

/// False when the profile has an entry of that name.
bool addToProfile(const Path &source, const Path &target, bool isFlushedWhole, Paths &madeFolders,
                  const std::stop_token &stop)
{
    if (fileInfo(target))
        return false;
    createFolders(target.parent_path(), madeFolders);
    TemporaryItem copy(workingPath(target.parent_path(), ".brumelo-recovery-", ".partial"));
    // Flushed before it gets its name: a sync would put a file cut short by a crash over the good one.
    copyFile(source, copy.path(), Flush::now, stop);
    throwIfStopped(stop);
    if (fileInfo(target))
        return false;
    moveItem(copy.path(), target);
    copy.keep();
    // FAT would write the entry without its clusters and size first (see `CardWriter`), and an empty
    // file under the name would pass for the profile's version of the track.
    if (isFlushedWhole)
        flushVolume(target);
    return true;
}

/// What a recovery has added to a profile: the files, and the folders that it made for them.
struct Additions
{
    Paths files;
    Paths folders;

    /// The folders whose entries changed: those that took a file or a folder.
    Paths changedFolders() const
    {
        Paths changed;
        for (const Path &file : files)
            changed.push_back(file.parent_path());
        for (const Path &folder : folders)
            changed.push_back(folder.parent_path());
        return changed;
    }

    /// The files' data is flushed before they take their names.
    Changes changes() const { return Changes{}.folders(changedFolders()); }

    /// They are copies of what stays on the card.
    void takeBack() const
    {
        for (const Path &file : files)
            removeQuietly(file);
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            removeIfEmpty(*folder);
        // A folder that went is named by its parent's entries, and its parent is among these.
        Changes remaining;
        for (const Path &folder : changedFolders()) {
            if (isDirectory(folder))
                remaining.folder(folder);
        }
        try {
            remaining.flush();
        } catch (const FileError &) {
            // The error that called for this is the one to report.
        }
    }
};

} // namespace

void performSync(const LibrarySyncPreview &preview, const Path &contentURL, const ProgressSink &progress,
                 const std::stop_token &stop)
{
    requireSeparate(contentURL, preview.targetURL);
    SyncTree local(contentURL, SyncSide::profile);
    SyncTree card(preview.targetURL, SyncSide::card);
    const QStringList removals = pathsWhere(preview, isRemoval);
    requireCardOnly(removals, local);
    // The card may have changed since the preview, and a preview made before may be applied: each of
    // its paths must still lead to an entry that the card's listing names, before the first removal.
    requireWritableOnCard(preview.changes, card);
    for (const Change &change : preview.changes) {
        if (change.operation != LibrarySyncOperation::added)
            card.syncRelativeURL(change.path);
    }
    PreviewedCard previewed(preview, card);
    Paths removed;
    for (const QString &path : preview.leftovers) {
        if (const Path leftover = card.syncRelativeURL(path); removeLeftover(leftover))
            removed.push_back(leftover);
    }

    int step = 0;
    const auto forEach = [&](const QStringList &paths, const QString &text, const auto &action) {
        for (const QString &path : paths) {
            throwIfStopped(stop);
            previewed.require(path);
            action(path);
            progress(formatted(text, path, ++step, preview.changes.size()));
        }
    };
    const auto folders = pathsWhere(preview, [](const Change &c) { return !isRemoval(c) && c.isDirectory; });
    const auto files = pathsWhere(preview, [](const Change &c) { return !isRemoval(c) && !c.isDirectory; });

    forEach(sortedByLength(removals, std::greater()), "Entferne %1 (%2 von %3)…", [&](const QString &path) {
        if (const Path item = card.syncRelativeURL(path); fileInfo(item)) {
            removeItem(item);
            removed.push_back(item);
        }
    });
    // The folders that hold what was removed, and those that hold each folder made.
    Changes changed;
    changed.folders(foldersKeptAfter(removed, card.root()));
    const auto madeFolders = [&](const Paths &made) { changed.folders(foldersOf(made)); };
    forEach(sortedByLength(folders, std::less()), "Erstelle Ordner %1 (%2 von %3)…",
            [&](const QString &path) { madeFolders(replaceByFolder(card.syncRelativeURL(path))); });

    CardWriter writer(card.root());
    Path preparedFolder;
    try {
        forEach(files, "Kopiere %1 (%2 von %3)…", [&](const QString &path) {
            const Path source = local.syncRelativeURL(path);
            const Path target = card.syncRelativeURL(path);
            if (assign(preparedFolder, target.parent_path()))
                madeFolders(createDirectories(preparedFolder));
            writer.write(source, {target, card.isListed(target)});
        });
    } catch (const Cancelled &) {
        // A stop keeps what is written. After a failure the card may have been pulled meanwhile, and
        // what waits for its name stays unnamed.
        writer.finish(changed);
        throw;
    }
    writer.finish(changed);
    card.requireAttached();
}

int performRecovery(const LibrarySyncPreview &preview, const Path &contentURL, const ProgressSink &progress,
                    const std::stop_token &stop, const std::function<void()> &confirmSource)
{
    requireSeparate(contentURL, preview.targetURL);
    SyncTree card(preview.targetURL, SyncSide::card);
    Additions added;
    createFolders(contentURL, added.folders);
    SyncTree local(contentURL, SyncSide::profile);
    const bool isFlushedWhole = flushMethodOf(contentURL) == FlushMethod::volume;

    // Where the profile has a file, it cannot take what the card has in a folder of that name.
    QSet<QString> blocked = keptFoldersTakenByAFile(preview, local);
    for (const Change &change : preview.changes) {
        if (change.operation == LibrarySyncOperation::updated && !change.isDirectory)
            blocked.insert(foldedName(change.path));
    }
    const LibrarySyncChanges cardOnly = cardOnlyEntries(preview);
    const auto folders = pathsWhere(cardOnly, [](const Change &c) { return c.isDirectory; });
    const auto files = pathsWhere(cardOnly, [](const Change &c) { return !c.isDirectory; });
    // On a FAT drive, a name of the card's may be another entry's short name in the profile.
    for (const QString &path : folders + files) {
        if (!isUnderAnyPath(path, blocked))
            local.syncRelativeURL(path);
    }

    // Another card in the reader gives back what came of it, also when a file is missing on it.
    const auto requireSource = [&] {
        try {
            if (confirmSource)
                confirmSource();
        } catch (const std::exception &) {
            added.takeBack();
            throw;
        }
    };
    try {
        for (const QString &path : sortedByLength(folders, std::less())) {
            throwIfStopped(stop);
            if (isUnderAnyPath(path, blocked))
                continue;
            createFolders(local.syncRelativeURL(path), added.folders);
        }
        for (const QString &path : files) {
            throwIfStopped(stop);
            // A copy that a sync left unfinished on the card is no file of the user's.
            if (const QString name = path.section(u'/', -1); isWorkingName(name) && holdsNoUserData(name))
                continue;
            if (const Path target = local.syncRelativeURL(path);
                !isUnderAnyPath(path, blocked)
                && addToProfile(card.syncRelativeURL(path), target, isFlushedWhole, added.folders, stop)) {
                added.files.push_back(target);
                progress(formatted("Ergänze %1 (%2 von %3)…", path, added.files.size(), files.size()));
            }
        }
    } catch (const std::exception &) {
        requireSource();
        throw;
    }
    added.changes().flush();
    requireSource();
    return int(added.files.size());
}

} // namespace brumelo
