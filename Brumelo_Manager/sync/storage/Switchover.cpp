#include "sync/storage/Switchover.h"

#include "base/Text.h"
#include "library/files/Attempt.h"
#include "library/profiles/MoveCopies.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"
#include "platform/files/Trash.h"

namespace brumelo {

Switchover::Switchover(Path staging, Path destination, const QString &previousPrefix,
                       std::optional<ChosenFolder> place, Paths madeFolders)
    : m_staging(std::move(staging)),
      m_destination(std::move(destination)),
      m_previous(workingPath(m_destination.parent_path(), previousPrefix)),
      m_place(std::move(place)),
      m_madeFolders(std::move(madeFolders))
{
}

Switchover::~Switchover()
{
    if (m_isCommitted)
        return;
    try {
        if (m_isInPlace)
            moveItem(m_destination, m_staging);
        // The copy has its own name again, and what comes back to the destination is not the copy.
        if (m_isRecorded)
            attempt([&] { recordMoveCopy(m_staging, m_place); });
        if (m_isSetAside)
            moveItem(m_previous, m_destination);
        removeQuietly(m_staging);
        if (m_isRecorded)
            forgetMoveCopyIfGone(m_staging, m_place);
    } catch (const FileError &error) {
        // Both copies stay, and the user has to hear that a folder is not where it belongs.
        reportUnhandledError(error.message());
    }
}

void Switchover::commit()
{
    m_isCommitted = true;
}

void Switchover::finish()
{
    if (m_isRecorded)
        forgetMoveCopy(m_staging);
}

void Switchover::putIntoPlace()
{
    // Without a folder to set aside, the record names none: a start that finds the copy's name gone then
    // knows the destination to be the copy.
    const bool isOccupied = fileInfo(m_destination).has_value();
    recordMoveCopy(m_staging, m_place,
                   MoveCopyPlacement{m_destination, isOccupied ? m_previous : Path(), m_originals});
    m_isRecorded = true;
    Changes changes;
    for (const Path &folder : m_madeFolders)
        changes.folder(folder.parent_path());
    if (isOccupied) {
        moveItem(m_destination, m_previous);
        m_isSetAside = true;
        changes.moved(m_destination, m_previous);
    }
    moveItem(m_staging, m_destination);
    m_isInPlace = true;
    // On FAT this flushes the whole store's file system: a folder's flush would write the renamed
    // entry without its clusters.
    changes.moved(m_staging, m_destination).flush();
}

void OldCopies::trash(const Path &folder, const QString &label)
{
    try {
        if (fileInfo(folder))
            moveToTrash(folder);
    } catch (const Error &error) {
        addNote((label.isEmpty() ? fileName(folder) + ": " : label) + error.message());
    }
}

std::optional<QString> OldCopies::summary(const QString &pattern) const
{
    return m_notes.isEmpty() ? std::nullopt : std::optional(formatted(pattern, m_notes.join(" · ")));
}

} // namespace brumelo
