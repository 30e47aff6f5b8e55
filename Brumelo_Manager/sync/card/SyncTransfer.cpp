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
#include "platform/files/TemporaryItem.h"
#include "sync/card/SyncError.h"
#include "sync/card/SyncIndex.h"
#include "sync/card/SyncTree.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <optional>

namespace brumelo {

namespace {

using namespace std::chrono_literals;
using Change = LibrarySyncChange;

bool isRemoval(const Change &change)
{
    return change.operation == LibrarySyncOperation::removed;
}

QStringList pathsWhere(const LibrarySyncPreview &preview, bool (*isWanted)(const Change &))
{
    QStringList paths;
    for (const Change &change : preview.changes) {
        if (isWanted(change))
            paths << change.path;
    }
    return paths;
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
        if (fileInfo(item) && !isSystemMetadata(fileName(item)))
            throw SyncError::profileChanged();
    }
}

void replaceByFolder(const Path &target)
{
    if (const auto existing = fileInfo(target); existing && existing->kind != FileKind::directory)
        removeItem(target);
    createDirectories(target);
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

/// A copy on the card that waits for its name.
struct WrittenCopy
{
    TemporaryItem copy;
    Path target;
};

WrittenCopy writeToCard(const Path &source, const Path &target)
{
    TemporaryItem copy(workingPath(target.parent_path(), ".brumelo-sync-", ".tmp"));
    File output = File::create(copy.path(), Access::shared, target);
    writeContent(source, output);
    output.close();
    return {std::move(copy), target};
}

void putIntoPlace(WrittenCopy &written)
{
    const Path &target = written.target;
    try {
        replaceItem(written.copy.path(), target);
    } catch (const FileError &) {
        if (!isDirectory(target))
            throw;
        removeItem(target);
        replaceItem(written.copy.path(), target);
    }
    written.copy.keep();
}

/// Writes copies onto a card, and flushes it while more is written, so that the medium never waits
/// for the last file.
///
/// A copy takes its target's name only once a flush has put its data on the medium. A card pulled
/// before keeps the old file: it could otherwise keep the new name, size and time without the data,
/// and pass for synced.
class CardWriter
{
public:
    explicit CardWriter(Path root) : m_root(std::move(root)) {}

    void write(const Path &source, const Path &target)
    {
        std::optional<WrittenCopy> written;
        try {
            written.emplace(writeToCard(source, target));
        } catch (const FileError &error) {
            // The copies that wait for their names leave the old files in place, and their room.
            if (error.code() != ENOSPC || (m_unflushed.empty() && m_flushing.empty()))
                throw;
            finish();
            written.emplace(writeToCard(source, target));
        }
        m_unflushed.push_back(std::move(*written));
        keepGoing();
    }

    void finish()
    {
        join();
        flushVolume(m_root);
        putIntoPlace(m_unflushed);
        flushVolume(m_root);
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
        m_flush = std::async(std::launch::async, flushVolume, m_root);
        m_nextStart = std::chrono::steady_clock::now() + interval;
    }

    void join()
    {
        if (!m_flush.valid())
            return;
        m_flush.get();
        putIntoPlace(m_flushing);
    }

    static void putIntoPlace(std::vector<WrittenCopy> &copies)
    {
        for (WrittenCopy &written : std::exchange(copies, {}))
            brumelo::putIntoPlace(written);
    }

    Path m_root;
    std::future<void> m_flush;
    std::chrono::steady_clock::time_point m_nextStart = std::chrono::steady_clock::now() + interval;
    /// Written since the running flush began, and written before it.
    std::vector<WrittenCopy> m_unflushed;
    std::vector<WrittenCopy> m_flushing;
};

/// False when the profile has an entry of that name.
bool addToProfile(const Path &source, const Path &target, const std::stop_token &stop)
{
    if (fileInfo(target))
        return false;
    createDirectories(target.parent_path());
    TemporaryItem copy(workingPath(target.parent_path(), ".brumelo-recovery-", ".partial"));
    // Flushed before it gets its name: a sync would put a file cut short by a crash over the good one.
    copyFile(source, copy.path(), Flush::now, stop);
    throwIfStopped(stop);
    if (fileInfo(target))
        return false;
    moveItem(copy.path(), target);
    copy.keep();
    return true;
}

/// What a recovery has added to a profile: the files, and the folders that it made for them.
struct Additions
{
    Paths files;
    Paths folders;

    /// They are copies of what stays on the card.
    void takeBack(const Path &contentURL) const
    {
        for (const Path &file : files)
            removeQuietly(file);
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            removeIfEmpty(*folder);
        try {
            flushVolume(contentURL);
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
    SyncTree local(contentURL);
    SyncTree card(preview.targetURL);
    const QStringList removals = pathsWhere(preview, isRemoval);
    requireCardOnly(removals, local);

    int step = 0;
    const auto forEach = [&](const QStringList &paths, const QString &text, const auto &action) {
        for (const QString &path : paths) {
            throwIfStopped(stop);
            action(path);
            progress(formatted(text, path, ++step, preview.changes.size()));
        }
    };
    const auto folders = pathsWhere(preview, [](const Change &c) { return !isRemoval(c) && c.isDirectory; });
    const auto files = pathsWhere(preview, [](const Change &c) { return !isRemoval(c) && !c.isDirectory; });

    forEach(sortedByLength(removals, std::greater()), "Entferne %1 (%2 von %3)…", [&](const QString &path) {
        if (const Path item = card.syncRelativeURL(path); fileInfo(item))
            removeItem(item);
    });
    forEach(sortedByLength(folders, std::less()), "Erstelle Ordner %1 (%2 von %3)…",
            [&](const QString &path) { replaceByFolder(card.syncRelativeURL(path)); });

    CardWriter writer(card.root());
    Path preparedFolder;
    try {
        forEach(files, "Kopiere %1 (%2 von %3)…", [&](const QString &path) {
            const Path source = local.syncRelativeURL(path);
            const Path target = card.syncRelativeURL(path);
            if (assign(preparedFolder, target.parent_path()))
                createDirectories(preparedFolder);
            writer.write(source, target);
        });
    } catch (const Cancelled &) {
        // A stop keeps what is written. After a failure the card may have been pulled meanwhile, and
        // what waits for its name stays unnamed.
        writer.finish();
        throw;
    }
    writer.finish();
    card.requireAttached();
}

int performRecovery(const LibrarySyncPreview &preview, const Path &contentURL, const ProgressSink &progress,
                    const std::stop_token &stop, const std::function<void()> &confirmSource)
{
    requireSeparate(contentURL, preview.targetURL);
    SyncTree card(preview.targetURL);
    createDirectories(contentURL);
    SyncTree local(contentURL);

    // Where the profile has a file, it cannot take what the card has in a folder of that name.
    QSet<QString> blocked;
    for (const Change &change : preview.changes) {
        if (change.operation == LibrarySyncOperation::updated && !change.isDirectory)
            blocked.insert(foldedName(change.path));
    }
    const auto folders = pathsWhere(preview, [](const Change &c) { return isRemoval(c) && c.isDirectory; });
    const auto files = pathsWhere(preview, [](const Change &c) { return isRemoval(c) && !c.isDirectory; });

    Additions added;
    for (const QString &path : sortedByLength(folders, std::less())) {
        throwIfStopped(stop);
        if (isUnderAnyPath(path, blocked))
            continue;
        if (const Path folder = local.syncRelativeURL(path); !fileInfo(folder)) {
            createDirectories(folder);
            added.folders.push_back(folder);
        }
    }
    for (const QString &path : files) {
        throwIfStopped(stop);
        // A copy that a sync left unfinished on the card is no file of the user's.
        if (const QString name = path.section(u'/', -1); isWorkingName(name) && holdsNoUserData(name))
            continue;
        if (const Path target = local.syncRelativeURL(path);
            !isUnderAnyPath(path, blocked) && addToProfile(card.syncRelativeURL(path), target, stop)) {
            added.files.push_back(target);
            progress(formatted("Ergänze %1 (%2 von %3)…", path, added.files.size(), files.size()));
        }
    }
    flushVolume(contentURL);
    try {
        if (confirmSource)
            confirmSource();
    } catch (const std::exception &) {
        added.takeBack(contentURL);
        throw;
    }
    return int(added.files.size());
}

} // namespace brumelo
