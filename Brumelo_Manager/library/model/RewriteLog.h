#pragma once

#include "library/LibraryRecords.h"

#include <map>
#include <mutex>

namespace brumelo {

/// Writing a tag replaces a track's file by a new one. This remembers which files are versions of one
/// track, and so tells a track that we rewrote from another that took its name. Usable from any thread.
class RewriteLog
{
public:
    /// Runs `rewrite`, and notes what became of these files even when it fails.
    void record(const Paths &files, const std::function<void()> &rewrite);

    /// Whether `url` holds the file `chosen`, or a version of it.
    bool holds(const Path &url, const FileInfo &chosen) const;
    bool isUnchanged(const MusicTrack &track) const;

    /// Throws `trackChanged` for the first track that is not.
    void requireUnchanged(const MusicTracks &tracks) const;

private:
    using Key = std::tuple<quint64, quint64, qint64, FileTime>;

    static Key keyOf(const FileInfo &file);
    Key firstVersion(const FileInfo &file) const;

    mutable std::mutex m_mutex;
    std::map<Key, Key> m_firstVersions;
};

} // namespace brumelo
