#pragma once

#include "platform/files/File.h"

/// Changes to files and folders. All block, and all throw `FileError`.
namespace brumelo {

QByteArray readFile(const Path &path);

/// Replaces or creates the file in one step, flushed; on failure the old one stays. See `AtomicFile`.
void writeFileAtomically(const Path &path, QByteArrayView bytes, Access access = Access::shared);

/// Fails when the name is taken or the parent is missing.
void createDirectory(const Path &path, Access access = Access::shared);

/// Creates whatever is missing of `path`; folders that exist keep their permissions. Returns the folders
/// made, the outermost first: their parents' entries changed.
Paths createDirectories(const Path &path, Access access = Access::shared);

/// `later` is for many files in a row; the caller then flushes them with `Changes`.
enum class Flush { now, later };

/// Copies a regular file with its modification time. Fails when the target exists, and leaves no
/// partial copy behind.
void copyFile(const Path &source, const Path &target, Flush flush = Flush::now,
              const std::stop_token &stop = {});

/// A symbolic link at `link` to `target`, which is taken as it stands. Fails when the name is taken.
void createSymbolicLink(const Path &target, const Path &link);

/// Moves a file or folder and never replaces anything. To another volume it copies and flushes before
/// it removes the source. A move is on the medium only after `Changes::flush`: FAT writes a moved entry
/// with its folder but without its clusters, which follow with the file's own writeback.
void moveItem(const Path &source, const Path &target);

/// Renames `source` over `target` in one step. Both lie on one volume.
void replaceItem(const Path &source, const Path &target);

/// Removes a file, a link, or a folder with all it holds, for good. Follows no link and enters no
/// other volume. Fails when there is no such entry.
void removeItem(const Path &path);

/// The same for cleaning up, where a failure does not matter.
void removeQuietly(const Path &path) noexcept;

/// Removes a folder only when it is empty, and tells whether it did.
bool removeIfEmpty(const Path &folder) noexcept;

/// Return when the file with its entry, the folder's entries, or everything written to the volume, are
/// on the medium. A command tells `Changes` what it changed, which chooses among these.
void flushFile(const Path &file);
void flushDirectory(const Path &folder);
void flushVolume(const Path &pathOnVolume);
/// Begins to write the file's data and returns: the flushes of many files that all began so are carried
/// by few commits of a journal, where one after the other each would wait for its own.
void startFlushing(const Path &file);

/// After a working folder's removal, once all else is on the medium; a failure does not matter. The
/// folder's flush writes the removed entry before the table that frees its cluster: a later flush of
/// the volume, stopped by a cut, could write the table alone, and fsck.fat leaves an entry on a free
/// cluster as a folder that cannot be read.
void flushRemovalQuietly(const Path &parent) noexcept;

} // namespace brumelo
