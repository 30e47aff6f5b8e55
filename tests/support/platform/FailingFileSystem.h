#pragma once

#include "base/Path.h"

#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

namespace brumelo::test {

/// While it lives, it is asked before every rename, mkdir, rmdir, unlink, fsync and syncfs, on any thread.
class FailingFileSystem
{
public:
    /// Gives the `errno` with which the call fails, or 0. `path` is a rename's source, and empty for a flush.
    using Verdict = std::function<int(const Path &path)>;

    explicit FailingFileSystem(Verdict verdict);

    /// Refuses to move or remove whatever has this name.
    FailingFileSystem(const QString &name, int code);
    ~FailingFileSystem();
    Q_DISABLE_COPY_MOVE(FailingFileSystem)

    /// How many flushes of a whole file system have been asked for so far, refused or not.
    static int volumeFlushes();
    /// The device of each of those flushes, in their order.
    static std::vector<dev_t> flushedVolumes();

    /// A folder whose entries a mkdir, rmdir or unlink or a rename away from it changed, one that a
    /// rename entered, a folder removed, a file or folder flushed on its own, or a path on a file system
    /// flushed whole, in their order while this object lives, and afterwards until the next is made.
    struct Event
    {
        enum Kind { changed, entered, removed, flushed, volumeFlushed } kind;
        Path path;
    };
    static std::vector<Event> events();

    /// Of the events so far, the folders in `place` whose last change no flush of their own followed; a
    /// removed folder's changes no longer count.
    static Paths unflushedFolders(const Path &place);
    /// Whether a flush of a whole file system followed the last change of a folder in `place`, or nothing
    /// changed there.
    static bool isFlushedWhole(const Path &place);
    /// Whether a flush of `folder` of its own, or of a whole file system, followed the last rename into it.
    static bool isEntryFlushed(const Path &folder);
};

/// While it lives, `statfs` reports this type for every file system, as a card or another disk would, and a
/// flush of a whole file system returns at once.
class ReportedFileSystem
{
public:
    explicit ReportedFileSystem(unsigned long type);
    ~ReportedFileSystem();
    Q_DISABLE_COPY_MOVE(ReportedFileSystem)

private:
    unsigned long m_former;
};

/// Holds back every flush, from the first rename of a path that `holdsFrom` accepts until `release`, as a
/// slow disk does: the command has then moved its files and waits for them to reach the medium. Meanwhile
/// it is the only `FailingFileSystem`.
class HeldFlushes
{
public:
    explicit HeldFlushes(std::function<bool(const Path &renamed)> holdsFrom);
    ~HeldFlushes();
    Q_DISABLE_COPY_MOVE(HeldFlushes)

    /// Whether a flush is waiting now.
    bool isHolding() const;
    void release();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<FailingFileSystem> m_renames;
};

} // namespace brumelo::test
