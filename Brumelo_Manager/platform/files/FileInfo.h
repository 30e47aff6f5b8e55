#pragma once

#include "base/Path.h"
#include "platform/files/FileError.h"

#include <QDateTime>

#include <chrono>
#include <optional>

struct stat;

namespace brumelo {

enum class FileKind { regular, directory, symbolicLink, other };

using FileTime = std::chrono::sys_time<std::chrono::nanoseconds>;

QDateTime toDateTime(FileTime time);

/// Two infos are equal while they describe the very same, unchanged file, also after a rename.
struct FileInfo
{
    FileKind kind = FileKind::other;
    qint64 size = 0;
    FileTime modified;
    quint64 device = 0;
    quint64 inode = 0;

    static FileInfo from(const struct stat &status);

    bool operator==(const FileInfo &) const = default;
};

/// Nothing when there is no such entry; any other failure is thrown. `fileInfo` describes a link
/// itself, `targetInfo` what it leads to.
std::optional<FileInfo> fileInfo(const Path &path);
std::optional<FileInfo> targetInfo(const Path &path);

/// These follow links and never throw: what cannot be examined counts as not there. Where that
/// answer could cost data, ask `fileInfo`.
bool itemExists(const Path &path);
bool isDirectory(const Path &path);
bool isRegularFile(const Path &path);
bool isWritable(const Path &path);
bool isExecutableFile(const Path &path);

/// Standardized, with the links of the part that exists resolved.
Path resolved(const Path &path);

struct DirectoryEntry
{
    Path path;
    /// In NFC, for showing and comparing. Open the entry by its `path`.
    QString name;
    /// Of the entry itself: a link is not followed.
    FileKind kind;

    bool isHidden() const { return name.startsWith('.'); }
};

/// All entries, hidden ones too, in the order of their bytes. A failure is thrown, never an empty list.
std::vector<DirectoryEntry> listDirectory(const Path &folder);

/// The entry of `folder` that a card would take for `name`, which ignores case and Unicode form;
/// `folder / name` when there is none.
Path childIgnoringCase(const Path &folder, const QString &name);

} // namespace brumelo
