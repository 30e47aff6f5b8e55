#include "sync/card/PreviewedCard.h"

#include "base/Text.h"
#include "library/LibraryError.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/FileInfo.h"
#include "sync/card/SyncIndex.h"
#include "sync/card/SyncTree.h"

namespace brumelo {

namespace {

[[noreturn]] void changed()
{
    throw LibraryError(LibraryError::syncTargetChanged);
}

/// Whether applying `change` takes a folder of the card away whole: one that only the card has, or one
/// where the profile has a file.
bool removesCardFolder(const LibrarySyncChange &change)
{
    return change.onCard && change.onCard->isDirectory
           && (change.operation == LibrarySyncOperation::removed || !change.isDirectory);
}

} // namespace

PreviewedCard::PreviewedCard(const LibrarySyncPreview &preview, SyncTree &card) : m_card(card)
{
    for (const LibrarySyncChange &change : preview.changes) {
        m_changes.emplace(foldedName(change.path), &change);
        if (change.operation == LibrarySyncOperation::removed)
            m_removed.insert(foldedName(change.path));
    }
    // Removed with the first change, and seen by the preview.
    for (const QString &leftover : preview.leftovers)
        m_removed.insert(foldedName(leftover));
    for (const LibrarySyncChange &change : preview.changes)
        requireChange(change);
}

void PreviewedCard::require(const QString &path)
{
    // The card may have been swapped for its copy between two steps, which leave nothing open on it.
    if (const auto found = m_changes.find(foldedName(path)); found != m_changes.end())
        requireChange(*found->second);
}

void PreviewedCard::requireChange(const LibrarySyncChange &change)
{
    requireEntry(change);
    if (removesCardFolder(change))
        requireNothingUnlisted(change);
}

void PreviewedCard::requireEntry(const LibrarySyncChange &change)
{
    // An entry that has gone meanwhile loses nothing: a removal has nothing left to do, and a copy
    // takes an empty place.
    if (const auto now = currentCardStamp(m_card.syncRelativeURL(change.path)); now && now != change.onCard)
        changed();
}

void PreviewedCard::requireNothingUnlisted(const LibrarySyncChange &folderThatGoes)
{
    const Path folder = m_card.syncRelativeURL(folderThatGoes.path);
    if (!currentCardStamp(folder))
        return;
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        // The index leaves these out, and so does the preview.
        if (isSystemMetadataOnCard(entry.name))
            continue;
        if (!m_removed.contains(foldedName(folderThatGoes.path + u'/' + entry.name)))
            changed();
    }
}

} // namespace brumelo
