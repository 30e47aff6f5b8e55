/*
 * Walks folder trees to compare a copy with its source and to count what a move would copy. Both
 * tasks share `scanTree`, which hands each entry to a visitor: verification builds a map with
 * digests, while counting adds up sizes without reading contents. Passing over system metadata in
 * the walk keeps it from counting as a difference.
 */
#include "sync/storage/StorageMigrationSupport.h"

#include "base/Async.h"
#include "base/Text.h"
#include "library/LibraryError.h"
#include "library/transfer/FileDigest.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/FileInfo.h"

#include <algorithm>
#include <map>

namespace brumelo::StorageMigrationSupport {

namespace {

// Two entries match when all fields do. A directory keeps size 0 and an empty digest, so only its
// path and kind count, but a missing empty folder is still noticed.
struct Entry
{
    bool isDirectory = false;
    qint64 size = 0;
    QByteArray digest = {};

    bool operator==(const Entry &) const = default;
};

using Visitor = std::function<void(const Path &item, const Path &relativePath, Entry entry)>;

void scanTree(const Path &folder, const Path &relativeFolder, const Visitor &visit,
              const std::stop_token &stop)
{
    for (const DirectoryEntry &item : listDirectory(folder)) {
        throwIfStopped(stop);
        if (isSystemMetadata(item.name))
            continue;
        // Comes after the metadata check, so a link with such a name is passed over and not
        // refused.
        if (item.kind == FileKind::symbolicLink)
            throw LibraryError(LibraryError::symbolicLink, item.name);

        const Path relativePath = relativeFolder / item.path.filename();
        if (item.kind == FileKind::directory) {
            visit(item.path, relativePath, {.isDirectory = true});
            scanTree(item.path, relativePath, visit, stop);
        } else {
            // A file whose information cannot be had counts with size 0.
            visit(item.path, relativePath, {.size = fileInfo(item.path).value_or(FileInfo()).size});
        }
    }
}

// Keys are relative to the root, so `/a/x/1` below `/a` and `/b/x/1` below `/b` both become `x/1`
// and can be compared. The map sorts them, which makes the order of the listing irrelevant.
std::map<std::string, Entry> entryMap(const Path &root, const ProgressSink &progress,
                                      const std::stop_token &stop)
{
    if (!itemExists(root))
        throw LibraryError(LibraryError::storageMigrationSourceUnavailable, fileName(root));

    std::map<std::string, Entry> entries;
    int fileCount = 0;
    const auto add = [&](const Path &item, const Path &relativePath, Entry entry) {
        if (!entry.isDirectory) {
            entry.digest = fileDigest(item, stop);
            progress(formatted("Prüfe Dateiinhalt %1: %2", ++fileCount, relativePath));
        }
        entries.emplace(relativePath.native(), std::move(entry));
    };
    scanTree(root, {}, add, stop);
    return entries;
}

} // namespace

void verifyCopy(const Path &source, const Path &copy, const ProgressSink &progress,
                const std::stop_token &stop)
{
    const auto expected = entryMap(source, progress, stop);
    if (entryMap(copy, progress, stop) != expected)
        throw LibraryError(LibraryError::storageMigrationVerificationFailed);
}

StorageMigrationMetrics metrics(const Paths &roots)
{
    StorageMigrationMetrics total;
    const auto count = [&](const Path &, const Path &, const Entry &entry) {
        total.fileCount += entry.isDirectory ? 0 : 1;
        total.totalBytes += entry.size;
    };
    // Overlapping roots are merged first, or their shared files would be counted twice.
    for (const Path &root : uniqueRootURLs(roots)) {
        if (itemExists(root))
            scanTree(root, {}, count, {});
    }
    return total;
}

// Works in any order of the input: for `/a/b`, `/a`, `/a/c` without links, `/a/b` is taken, then
// erased when `/a` arrives, and `/a/c` is dropped as lying inside `/a`.
Paths uniqueRootURLs(const Paths &urls)
{
    Paths roots;
    for (const Path &url : urls) {
        const Path candidate = resolved(url);
        if (std::ranges::any_of(roots, [&](const Path &root) { return isWithin(candidate, root); }))
            continue;
        std::erase_if(roots, [&](const Path &root) { return isWithin(root, candidate); });
        roots.push_back(candidate);
    }
    return roots;
}

} // namespace brumelo::StorageMigrationSupport
