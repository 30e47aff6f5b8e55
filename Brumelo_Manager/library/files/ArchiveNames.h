#pragma once

#include "library/LibraryRecords.h"

#include <QSet>

namespace brumelo {

/// Hands out free names in an archive folder, which it lists once. Names that differ only in case
/// count as the same, and a clash adds " (2)", " (3)" and so on.
class ArchiveNames
{
public:
    explicit ArchiveNames(Path archive);

    /// "Lied.mp3" for a file named "Lied.flac".
    Path uniqueArchiveFileName(const Path &file);

    /// "07 — Hörspiele".
    Path archiveCollectionURL(const MusicFolder &folder);

private:
    Path take(const QString &stem, const QString &suffix);

    Path m_archive;
    QSet<QString> m_taken;
};

} // namespace brumelo
