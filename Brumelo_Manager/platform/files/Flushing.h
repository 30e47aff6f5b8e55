#pragma once

#include "base/Path.h"

/// How a command makes durable what it changed. The choice between flushing single files and folders
/// and flushing a whole file system is made here, and only here.
namespace brumelo {

/// What a file system needs so that a change survives a cut.
enum class FlushMethod {
    /// Kept in memory only (tmpfs): nothing to flush.
    none,
    /// It orders its own entries (a journal): a move is on the medium once a folder it touched is.
    items,
    /// FAT, exFAT and whatever is not known to order its entries: a moved entry reaches the medium
    /// without its clusters, and only a flush of the whole file system writes both.
    volume,
};

/// From the type that the kernel reports for the file system that holds `path`.
FlushMethod flushMethodOf(const Path &path);

/// The files that a command wrote and the folders whose entries it changed, made durable in one step:
/// on a file system with a journal each of them once, and never the whole file system, which waits for
/// every other program's writes too; elsewhere each file system that holds one of them, once.
class Changes
{
public:
    Changes() = default;
    /// Folders whose entries changed.
    Changes(std::initializer_list<Path> folders);

    /// A file written or replaced, whose data and entry must last.
    Changes &file(const Path &file);
    Changes &folder(const Path &folder);
    Changes &folders(const Paths &folders);
    /// Both ends of a move.
    Changes &moved(const Path &from, const Path &to);

    bool isEmpty() const { return m_files.empty() && m_folders.empty(); }

    /// Throws `FileError`, also for a path that has gone: its drive may have been pulled.
    void flush() const;

private:
    Paths m_files;
    Paths m_folders;
};

} // namespace brumelo
