#pragma once

#include "base/Path.h"

#include <QStringList>

namespace brumelo {

struct FolderRename
{
    Path oldURL;
    Path newURL;
};

/// Renames the archive folders that still carry their former names. Never throws: a conflict or a
/// failure leaves both folders alone and gives a warning for the user.
QStringList renameLegacyArchiveFolders(const std::vector<FolderRename> &pairs);

} // namespace brumelo
