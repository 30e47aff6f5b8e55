/*
 * Moves an item into a Trash on its own volume and writes a record of where it came from.
 * `moveToTrash` resolves the item's folder, `trashFor` picks the Trash, and `moveToTrashFolder`
 * writes the record before the move. `putBack` moves the item first and then removes the record.
 */
#include "platform/files/Trash.h"

#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"

#include <sys/stat.h>

namespace brumelo {

namespace {

struct TrashFolder
{
    Path path;
    /// The top of the volume for a volume's Trash, whose records hold relative paths.
    Path base;
};

// Climbs to the nearest folder that exists, as the home Trash may not have been made yet.
quint64 deviceOf(Path path)
{
    while (!itemExists(path) && path.has_relative_path())
        path = path.parent_path();
    return targetInfo(path).value_or(FileInfo()).device;
}

// For `/media/card/a/b`, with the card mounted at `/media/card`, this gives `/media/card`, since
// `/media` has another device.
Path topOfVolume(Path folder)
{
    const quint64 device = deviceOf(folder);
    while (folder.has_relative_path() && deviceOf(folder.parent_path()) == device)
        folder = folder.parent_path();
    return folder;
}

TrashFolder trashFor(const Path &item)
{
    const Path homeTrash = userDataFolder() / "Trash";
    if (deviceOf(homeTrash) == deviceOf(item.parent_path()))
        return {homeTrash, {}};

    const Path top = topOfVolume(item.parent_path());
    const std::string user = std::to_string(::getuid());
    struct stat status;
    // `lstat` keeps a link from passing as the shared folder, and the sticky bit keeps users from
    // removing each other's entries. User 1000 gets `.Trash/1000` if both hold, otherwise
    // `.Trash-1000`.
    const bool hasSharedTrash = ::lstat((top / ".Trash").c_str(), &status) == 0 && S_ISDIR(status.st_mode)
                                && (status.st_mode & S_ISVTX);
    const Path trash = hasSharedTrash ? top / ".Trash" / user : top / (".Trash-" + user);

    // A link put there by somebody else would carry the user's data away.
    if (const auto info = fileInfo(trash); info && info->kind != FileKind::directory)
        throw FileError(FileError::trash, item, ENOTDIR);
    return {trash, top};
}

Path recordOf(const Path &pathInTrash)
{
    return pathInTrash.parent_path().parent_path() / "info"
           / (pathInTrash.filename().native() + ".trashinfo");
}

QByteArray recordText(const Path &item, const TrashFolder &trash)
{
    const Path path = trash.base.empty() ? item : item.lexically_relative(trash.base);
    return "[Trash Info]\nPath=" + QByteArray::fromStdString(path.native()).toPercentEncoding("/")
           + "\nDeletionDate=" + QDateTime::currentDateTime().toString("yyyy-MM-dd'T'HH:mm:ss").toLatin1()
           + '\n';
}

Path freePlace(const Path &item, const TrashFolder &trash)
{
    const QString recordSuffix = ".trashinfo";
    for (int attempt = 1;; ++attempt) {
        const QString counter = attempt == 1 ? QString() : formatted(".%1", attempt);
        // Fitted with the record's suffix and then cut, so that the longer record name has room as
        // well. The second attempt adds `.2`.
        const QString name =
            fittedFileName(fileName(item), counter + recordSuffix).chopped(recordSuffix.size());
        const Path place = trash.path / "files" / name;
        if (!fileInfo(place) && !fileInfo(recordOf(place)))
            return place;
    }
}

TrashedItem moveToTrashFolder(const Path &item, const TrashFolder &trash)
{
    createDirectories(trash.path / "files", Access::ownerOnly);
    createDirectories(trash.path / "info", Access::ownerOnly);

    // Creating the record first reserves the name against other programs.
    const Path place = freePlace(item, trash);
    File record = File::create(recordOf(place), Access::ownerOnly);
    try {
        record.write(recordText(item, trash));
        record.flush();
        moveItem(item, place);
    } catch (const FileError &) {
        // A failed move across volumes can leave its whole copy at `place`; the record then stays,
        // as it tells where the item belongs.
        if (!itemExists(place))
            removeQuietly(recordOf(place));
        throw;
    }
    return {item, place};
}

} // namespace

TrashedItem moveToTrash(const Path &path)
{
    // Resolves the parent but not the last name, so that a link itself is trashed and not what it
    // leads to.
    const Path item = resolved(standardized(path).parent_path()) / standardized(path).filename();
    try {
        if (!fileInfo(item))
            throw FileError(FileError::trash, item, ENOENT);
        return moveToTrashFolder(item, trashFor(item));
    } catch (const FileError &error) {
        throw FileError(FileError::trash, item, error.code());
    }
}

Paths changedFolders(const TrashedItem &item)
{
    const Path files = item.pathInTrash.parent_path();
    return {item.originalPath.parent_path(), files, recordOf(item.pathInTrash).parent_path(),
            files.parent_path()};
}

void putBack(const TrashedItem &item)
{
    moveItem(item.pathInTrash, item.originalPath);
    // Reached after a successful move; if that throws, the record stays with the item in the
    // Trash.
    removeQuietly(recordOf(item.pathInTrash));
}

} // namespace brumelo
