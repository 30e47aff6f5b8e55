/*
 * Works on files and folders through blocking system calls and turns their failures into a
 * `FileError` with the `errno` value. A move starts as a plain rename; across volumes it becomes a
 * copy under a working name beside the target, a rename, a flush and then the removal of the
 * source. Copying and removal walk folders recursively and treat a link as an entry of its own.
 */
#include "platform/files/Files.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumelo {

namespace {

FileInfo requiredInfo(const Path &path, FileError::Action action)
{
    const auto info = fileInfo(path);
    if (!info)
        throw FileError(action, path, ENOENT);
    return *info;
}

/// Gives the `errno` value, 0 on success.
int renameWithoutReplacing(const Path &source, const Path &target)
{
    // The kernel checks and renames in one step, so a target that appears at the last moment gives
    // EEXIST and is not overwritten.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // Network and FUSE file systems lack the flag.
    if (fileInfo(target))
        return EEXIST;
    return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// Fails when `target` exists. Whatever is neither file nor folder is copied as a link; a socket
// cannot be read as one, so it ends in an error and not in a silent gap.
void copyTree(const Path &source, FileKind kind, const Path &target)
{
    if (kind == FileKind::regular) {
        copyFile(source, target);
    } else if (kind == FileKind::directory) {
        createDirectory(target);
        for (const DirectoryEntry &entry : listDirectory(source))
            copyTree(entry.path, entry.kind, target / entry.path.filename());
        // After the children, so that the flush covers their entries; `copyFile` has already
        // flushed the data by its default.
        flushDirectory(target);
    } else {
        std::error_code error;
        std::filesystem::copy_symlink(source, target, error);
        if (error)
            throw FileError(FileError::move, source, error.value());
    }
}

/// Copies back into `source` what a removal that failed halfway has taken from it.
void restoreFromCopy(const Path &copy, FileKind kind, const Path &source)
{
    // What is still there is left alone. If a folder held a, b and c, and a went before the
    // removal of b failed, a is copied back and b and c are passed over.
    const auto present = fileInfo(source);
    if (!present) {
        copyTree(copy, kind, source);
    } else if (kind == FileKind::directory && present->kind == FileKind::directory) {
        for (const DirectoryEntry &entry : listDirectory(copy))
            restoreFromCopy(entry.path, entry.kind, source / entry.path.filename());
        flushDirectory(source);
    }
}

void moveToOtherVolume(const Path &source, const Path &target)
{
    if (fileInfo(target))
        throw FileError(FileError::move, source, EEXIST);
    const FileKind kind = requiredInfo(source, FileError::move).kind;
    // Beside the target, so that the rename stays on one volume. A throw before the rename removes
    // the copy; afterwards nothing lies at the working path for the destructor to remove.
    const TemporaryItem copy(workingPath(target.parent_path(), ".brumelo-move-"));
    // The user knows what is moved, not its copy's working name.
    naming(source, [&] { copyTree(source, kind, copy.path()); });
    if (const int code = renameWithoutReplacing(copy.path(), target))
        throw FileError(FileError::move, source, code);
    try {
        // The source goes only once the copy is on the medium under its name, which on FAT a flush of
        // the folder alone does not write.
        Changes{target.parent_path()}.flush();
        removeItem(source);
    } catch (const FileError &) {
        // A failed move leaves the source as it was. Until it is whole again, the copy is the only
        // whole one and stays.
        bool isRestored = false;
        try {
            restoreFromCopy(target, kind, source);
            isRestored = true;
        } catch (const std::exception &) {
        }
        if (isRestored)
            removeQuietly(target);
        throw;
    }
}

void removeTree(const Path &path, quint64 device)
{
    const FileInfo info = requiredInfo(path, FileError::remove);
    if (info.kind == FileKind::directory) {
        // A different device means that another volume begins here; descending would empty it.
        if (info.device != device)
            throw FileError(FileError::remove, path, EBUSY);
        // Spares the listing, so that an empty folder goes even when the user may not read it.
        if (removeIfEmpty(path))
            return;
        for (const DirectoryEntry &entry : listDirectory(path))
            removeTree(entry.path, device);
    }
    if ((info.kind == FileKind::directory ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) != 0)
        throw FileError(FileError::remove, path, errno);
}

void flushWith(int (*flushFunction)(int), const Path &path)
{
    const Descriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen())
        throw FileError(FileError::write, path, errno);
    // EINVAL: this file system has nothing to flush for a folder.
    if (flushFunction(descriptor.get()) != 0 && errno != EINVAL)
        throw FileError(FileError::write, path, errno);
}

} // namespace

QByteArray readFile(const Path &path)
{
    const File file = File::openForReading(path);
    const FileInfo info = file.info();
    if (info.kind == FileKind::directory)
        throw FileError(FileError::read, path, EISDIR);
    return file.read(0, info.size);
}

void writeFileAtomically(const Path &path, QByteArrayView bytes, Access access)
{
    AtomicFile file(path, access);
    file.content().write(bytes);
    file.commit();
}

void createDirectory(const Path &path, Access access)
{
    // The process's umask still narrows the mode: with 022, 0777 becomes 0755, while 0700 stays.
    if (::mkdir(path.c_str(), access == Access::ownerOnly ? 0700 : 0777) != 0)
        throw FileError(FileError::create, path, errno);
}

// Recurses up to the nearest existing folder and creates on the way back. With only `/a` present,
// `/a/b/c` gives `/a/b`, then `/a/b/c`.
Paths createDirectories(const Path &path, Access access)
{
    if (isDirectory(path))
        return {};
    Paths made;
    if (path.has_relative_path() && path.has_parent_path())
        made = createDirectories(path.parent_path(), access);
    // Another program may create the folder between the check and `mkdir`. That counts as success,
    // but the folder is left out of the result.
    try {
        createDirectory(path, access);
        made.push_back(path);
    } catch (const FileError &) {
        if (!isDirectory(path))
            throw;
    }
    return made;
}

void copyFile(const Path &source, const Path &target, Flush flush, const std::stop_token &stop)
{
    const File original = File::openForReading(source);
    const FileInfo info = original.info();
    if (info.kind != FileKind::regular)
        throw FileError(FileError::read, source, info.kind == FileKind::directory ? EISDIR : EINVAL);

    File copy = File::create(target);
    // Comes after the creation: if the target already exists, `create` throws first and the
    // existing file is not removed.
    TemporaryItem partial(target);
    copy.append(original, 0, info.size, stop);
    // After the data, as writing sets the time anew, and before the flush, which then carries it
    // along.
    copy.setModified(info.modified);
    if (flush == Flush::now)
        copy.flush();
    copy.close();
    // Last, so that a throw from an earlier step removes the partial copy.
    partial.keep();
}

void createSymbolicLink(const Path &target, const Path &link)
{
    if (::symlink(target.c_str(), link.c_str()) != 0)
        throw FileError(FileError::create, link, errno);
}

void moveItem(const Path &source, const Path &target)
{
    const int code = renameWithoutReplacing(source, target);
    if (code == EXDEV)
        moveToOtherVolume(source, target);
    else if (code != 0)
        throw FileError(FileError::move, source, code);
}

void replaceItem(const Path &source, const Path &target)
{
    if (::rename(source.c_str(), target.c_str()) != 0)
        throw FileError(FileError::write, target, errno);
}

// A trailing slash is dropped, since with it the system would follow a link. Links in the parent's
// path are followed to find the device.
void removeItem(const Path &path)
{
    // Judged by the parent, so that a mount point in the item's own place is refused as well.
    const Path item = path.has_filename() ? path : path.parent_path();
    const auto parent = targetInfo(item.parent_path());
    if (!parent)
        throw FileError(FileError::remove, item, ENOENT);
    removeTree(item, parent->device);
}

void removeQuietly(const Path &path) noexcept
{
    try {
        removeItem(path);
    } catch (const std::exception &) {
    }
}

bool removeIfEmpty(const Path &folder) noexcept
{
    return ::rmdir(folder.c_str()) == 0;
}

void flushFile(const Path &file)
{
    flushWith(::fsync, file);
}

void flushDirectory(const Path &folder)
{
    flushWith(::fsync, folder);
}

void startFlushing(const Path &file)
{
    const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen())
        throw FileError(FileError::write, file, errno);
    // Offset 0 and length 0 stand for the whole file. This writes no metadata and does not wait
    // for the data, so `flushFile` must still follow.
    if (::sync_file_range(descriptor.get(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
        throw FileError(FileError::write, file, errno);
}

void flushVolume(const Path &pathOnVolume)
{
    flushWith(::syncfs, pathOnVolume);
}

void flushRemovalQuietly(const Path &parent) noexcept
{
    try {
        flushDirectory(parent);
    } catch (const std::exception &) {
    }
}

} // namespace brumelo
