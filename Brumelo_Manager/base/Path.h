#pragma once

#include <QString>

#include <filesystem>
#include <vector>

namespace brumelo {

/// A path is its bytes: names that are not valid UTF-8, or not in NFC, still open.
/// Only the functions of platform/ touch the disk; never call those of std::filesystem.
using Path = std::filesystem::path;
using Paths = std::vector<Path>;

Path toPath(const QString &text);
QString toText(const Path &path);

/// The last component, the same without its extension, and the extension in lower case without
/// the dot; all in NFC, for showing and comparing.
QString fileName(const Path &path);
QString fileStem(const Path &path);
QString lowerExtension(const Path &path);

/// Without ".", ".." and a trailing slash. Links are not resolved.
Path standardized(const Path &path);

/// Whether `path` is `folder` or lies below it, judged by whole components of the two as they stand.
bool isWithin(const Path &path, const Path &folder);

/// Cuts `stem` so that `stem + suffix` fits the 255 bytes of a file name, and drops NUL characters.
QString fittedFileName(QString stem, const QString &suffix);

/// A template only so that `path / "literal"` still finds the standard operator.
Path operator/(const Path &folder, const std::same_as<QString> auto &name)
{
    return folder / toPath(name);
}

} // namespace brumelo
