/*
 * Copies a tree depth first and notes each new folder and file in one `Changes`, which is flushed
 * once at the end. Target and source are checked before anything is created; links are found only
 * on the way, when part of the copy may exist.
 */
#include "library/transfer/TreeCopy.h"

#include "base/Async.h"
#include "base/Text.h"
#include "library/LibraryError.h"
#include "library/profiles/StorageLocations.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"

namespace brumelo {

namespace {

void copyDirectoryTree(const Path &source, const Path &destination, const ProgressSink &progress,
                       int &fileCount, Changes &changes, const std::stop_token &stop)
{
    changes.folder(destination);
    for (const DirectoryEntry &entry : listDirectory(source)) {
        throwIfStopped(stop);
        // Comes before the test for links, so a link with a metadata name is skipped instead of
        // ending the copy.
        if (isSystemMetadata(entry.name)) {
            progress(formatted("Überspringe macOS-Metadaten %1…", entry.name));
            continue;
        }
        if (entry.kind == FileKind::symbolicLink)
            throw LibraryError(LibraryError::symbolicLink, entry.name);

        const Path target = destination / entry.path.filename();
        if (entry.kind == FileKind::directory) {
            // The folder has to exist before the recursion, which only fills it.
            createDirectory(target);
            progress(formatted("Kopiere Ordner %1…", entry.name));
            copyDirectoryTree(entry.path, target, progress, fileCount, changes, stop);
        } else {
            // The flush is put off to the end of the whole copy, so the file must be noted in
            // `changes` right after.
            copyFile(entry.path, target, Flush::later, stop);
            changes.file(target);
            // Shared by all levels of the recursion, so the number shown counts the whole tree.
            ++fileCount;
            progress(formatted(fileCount == 1 ? "Kopiere %1 (%2 Datei)…" : "Kopiere %1 (%2 Dateien)…",
                               entry.name, fileCount));
        }
    }
}

} // namespace

void copyTreeIntoDirectory(const Path &source, const Path &destination, const ProgressSink &progress,
                           const std::stop_token &stop)
{
    // A destination inside the source would be copied into itself until the disk is full.
    if (!itemExists(source) || isSameOrInside(source, destination))
        throw LibraryError(LibraryError::invalidSyncTarget);

    createDirectories(destination);
    int fileCount = 0;
    // The folders that `createDirectories` made hold their entries on their parents.
    Changes changes{destination.parent_path()};
    copyDirectoryTree(source, destination, progress, fileCount, changes, stop);
    // Reached only by a complete copy, since any exception passes it by.
    changes.flush();
}

} // namespace brumelo
