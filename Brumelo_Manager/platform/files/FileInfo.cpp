/*
 * Answers questions about paths and lists folders. `fileInfo` looks at a symbolic link itself and
 * `targetInfo` at what it leads to; both give nothing for a missing item and throw on other
 * failures. The yes-or-no questions throw nothing for a failed system call and take it for a no.
 * `childIgnoringCase` combines these checks with `listDirectory`, whose sorted order decides
 * between several matches.
 */
#include "platform/files/FileInfo.h"

#include "base/Text.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumelo {

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::directory;
    return S_ISLNK(mode) ? FileKind::symbolicLink : FileKind::other;
}

std::optional<FileInfo> examine(const Path &path, int (*statFunction)(const char *, struct stat *))
{
    struct stat status;
    if (statFunction(path.c_str(), &status) == 0)
        return FileInfo::from(status);
    // ENOTDIR means that a parent in the path is a file, so nothing can exist below it.
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    throw FileError(FileError::read, path, errno);
}

// Follows links: one whose target is missing gives nothing, so `itemExists` is false for it while
// `fileInfo` still reports a symbolic link.
std::optional<FileKind> targetKind(const Path &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? std::optional(kindOf(status.st_mode)) : std::nullopt;
}

} // namespace

QDateTime toDateTime(FileTime time)
{
    // Rounds down before 1970 too: -0.5 ms becomes -1 ms, not 0.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count(), Qt::UTC);
}

FileInfo FileInfo::from(const struct stat &status)
{
    // Nanoseconds overflow in the year 2262, which a damaged file system can claim.
    constexpr time_t latest = 9'000'000'000;
    // A signed 64-bit count of nanoseconds ends near 9.22 billion seconds, so the limit leaves
    // room to add the nanoseconds below.
    const std::chrono::seconds seconds(std::clamp(status.st_mtim.tv_sec, -latest, latest));
    return {.kind = kindOf(status.st_mode),
            .size = status.st_size,
            .modified = FileTime(seconds + std::chrono::nanoseconds(status.st_mtim.tv_nsec)),
            .device = status.st_dev,
            .inode = status.st_ino};
}

std::optional<FileInfo> fileInfo(const Path &path)
{
    return examine(path, ::lstat);
}

std::optional<FileInfo> targetInfo(const Path &path)
{
    return examine(path, ::stat);
}

bool itemExists(const Path &path)
{
    return targetKind(path).has_value();
}

bool isDirectory(const Path &path)
{
    // An empty optional equals no kind, so a path that cannot be examined gives false.
    return targetKind(path) == FileKind::directory;
}

bool isRegularFile(const Path &path)
{
    return targetKind(path) == FileKind::regular;
}

bool isWritable(const Path &path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool isExecutableFile(const Path &path)
{
    // Folders carry execute bits as well, so the kind has to be checked too.
    return isRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

Path resolved(const Path &path)
{
    std::error_code error;
    // Resolves links in the part of the path that exists and keeps the rest, so the path need not
    // exist in full.
    const Path canonical = std::filesystem::weakly_canonical(path, error);
    return standardized(error ? path : canonical);
}

std::vector<DirectoryEntry> listDirectory(const Path &folder)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> stream(::opendir(folder.c_str()), ::closedir);
    if (!stream)
        throw FileError(FileError::read, folder, errno);

    std::vector<std::pair<std::string, unsigned char>> found;
    while (true) {
        // A null from readdir means either the end or an error, and only `errno` tells which. It
        // must be cleared before each call, or an older value would look like a failure.
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry && errno != 0)
            throw FileError(FileError::read, folder, errno);
        if (!entry)
            break;
        // The name is copied, since the next readdir may overwrite the entry.
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            found.emplace_back(name, entry->d_type);
    }
    // Sorts by the bytes of the names: "10" comes before "2", and "B" before "a".
    std::ranges::sort(found);

    std::vector<DirectoryEntry> entries;
    entries.reserve(found.size());
    for (const auto &[name, type] : found) {
        // The path keeps the name's bytes as the folder gave them, so that it still opens the
        // item; only the separate name goes through `composed`.
        DirectoryEntry entry{folder / name, composed(QString::fromStdString(name)), kindOf(DTTOIF(type))};
        // Some file systems do not report the type while listing. An item that has vanished since
        // then gets the default kind instead of an error.
        if (type == DT_UNKNOWN)
            entry.kind = fileInfo(entry.path).value_or(FileInfo()).kind;
        entries.push_back(std::move(entry));
    }
    return entries;
}

Path childIgnoringCase(const Path &folder, const QString &name)
{
    const Path exact = folder / name;
    // An exact match wins without a search, and the folder is listed only if it is one, since
    // `listDirectory` would throw.
    if (fileInfo(exact) || !isDirectory(folder))
        return exact;
    const QString wanted = foldedName(name);
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        if (foldedName(entry.name) == wanted)
            return entry.path;
    }
    // Without a match the path comes back as asked for, so the result need not exist.
    return exact;
}

} // namespace brumelo
