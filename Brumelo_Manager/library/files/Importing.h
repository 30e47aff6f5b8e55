#pragma once

#include "library/profiles/ProfileCatalog.h"
#include "platform/files/TemporaryItem.h"

namespace brumelo {

struct PreparedImport
{
    /// One MP3 file for each source: the source itself, or one of `converted`.
    Paths files;
    std::vector<TemporaryItem> converted;
};

/// Converts what is not MP3 yet, on all cores.
PreparedImport prepareImportSources(const Paths &sources);

/// Copies MP3 files, one for each source, behind the folder's tracks.
void addFilesToFolder(const Paths &sources, const Paths &files, const Path &folder,
                      const ProfileCatalog &catalog);

/// Copies MP3 files into the archive, each under the name of its source.
void copyFilesToArchive(const Paths &sources, const Paths &files, const Path &archive,
                        const ProfileCatalog &catalog);

} // namespace brumelo
