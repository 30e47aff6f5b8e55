/*
 * Maps the state of a rewritten file, by device, inode, size and time, to the state it had before
 * its first noted rewrite. `record` fills the map around a rewrite, and the checks compare two
 * files by what they map to.
 */
#include "library/model/RewriteLog.h"

#include "library/LibraryError.h"
#include "library/files/Attempt.h"

#include <QScopeGuard>

namespace brumelo {

namespace {

std::optional<FileInfo> presentFile(const Path &url)
{
    std::optional<FileInfo> info;
    attempt([&] { info = targetInfo(url); });
    return info;
}

} // namespace

void RewriteLog::record(const Paths &files, const std::function<void()> &rewrite)
{
    std::vector<std::optional<FileInfo>> before;
    std::ranges::transform(files, std::back_inserter(before), presentFile);

    // Runs when `rewrite` throws too, since some files may already have been replaced by then.
    const auto note = qScopeGuard([&] {
        for (std::size_t index = 0; index < files.size(); ++index) {
            const auto after = presentFile(files[index]);
            const std::scoped_lock lock(m_mutex);
            // Storing the first version instead of the previous one keeps a lookup to one step:
            // after A became B and B became C, both B and C lead to A.
            if (before[index] && after && before[index] != after)
                m_firstVersions[keyOf(*after)] = firstVersion(*before[index]);
        }
    });
    rewrite();
}

bool RewriteLog::holds(const Path &url, const FileInfo &chosen) const
{
    const auto present = presentFile(url);
    const std::scoped_lock lock(m_mutex);
    return present && firstVersion(*present) == firstVersion(chosen);
}

// A track without file information has nothing to compare and counts as unchanged.
bool RewriteLog::isUnchanged(const MusicTrack &track) const
{
    return !track.file || holds(track.url, *track.file);
}

void RewriteLog::requireUnchanged(const MusicTracks &tracks) const
{
    for (const MusicTrack &track : tracks) {
        if (!isUnchanged(track))
            throw LibraryError(LibraryError::trackChanged, fileName(track.url));
    }
}

RewriteLog::Key RewriteLog::keyOf(const FileInfo &file)
{
    return {file.device, file.inode, file.size, file.modified};
}

// Takes no lock itself: callers must hold `m_mutex`, which is not recursive.
RewriteLog::Key RewriteLog::firstVersion(const FileInfo &file) const
{
    const auto found = m_firstVersions.find(keyOf(file));
    return found != m_firstVersions.end() ? found->second : keyOf(file);
}

} // namespace brumelo
