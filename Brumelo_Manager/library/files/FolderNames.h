#pragma once

#include "base/Path.h"

#include <map>
#include <optional>

/// The user's names for numbered folders, kept in one file at the root of a card or profile.
namespace brumelo {

inline constexpr auto folderNamesFileName = ".brumelo-manager.json";

using FolderNames = std::map<qint64, QString>;

/// Any problem gives no names.
FolderNames readFolderNames(const Path &root);

/// Leaves out empty names and numbers of no folder, and removes the file when nothing is left.
void writeFolderNames(const FolderNames &names, const Path &root);

void setFolderName(const std::optional<QString> &name, int number, const Path &root);

} // namespace brumelo
