/*
 * Tries a name and counts up until it is free. Names handed out are remembered beside the listed
 * ones, so several can be fetched before the first file is written.
 */
#include "library/files/ArchiveNames.h"

#include "base/Text.h"

namespace brumelo {

ArchiveNames::ArchiveNames(Path archive) : m_archive(std::move(archive))
{
    for (const DirectoryEntry &entry : listDirectory(m_archive))
        m_taken.insert(foldedName(entry.name));
}

Path ArchiveNames::uniqueArchiveFileName(const Path &file)
{
    // With a dot in front, the file would be hidden and no scan would list it.
    const QString stem = fileStem(file);
    return take(stem.startsWith('.') ? "_" + stem : stem, ".mp3");
}

Path ArchiveNames::archiveCollectionURL(const MusicFolder &folder)
{
    // A slash would split the title into two path components, so a similar character replaces it.
    const QString title = folder.displayName().trimmed().replace("/", "⁄");
    return take(formatted("%1 — %2", numberedFolderName(folder.number), title.isEmpty() ? "Ordner" : title),
                {});
}

Path ArchiveNames::take(const QString &stem, const QString &suffix)
{
    QString name = fittedFileName(stem, suffix);
    // Each try starts from the bare stem, which gives "Lied (3)" and not "Lied (2) (3)".
    for (int number = 2; m_taken.contains(foldedName(name)); ++number)
        name = fittedFileName(stem, formatted(" (%1)%2", number, suffix));
    m_taken.insert(foldedName(name));
    return m_archive / name;
}

} // namespace brumelo
