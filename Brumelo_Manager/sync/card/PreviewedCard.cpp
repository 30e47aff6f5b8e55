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
    for (const LibrarySyncChange &change : preview.changes) {
        requireEntry(change);
        if (change.operation == LibrarySyncOperation::removed && change.isDirectory)
            requireNothingUnlisted(change);
    }
}

void PreviewedCard::require(const QString &path)
{
    if (const auto found = m_changes.find(foldedName(path)); found != m_changes.end())
        requireEntry(*found->second);
}

void PreviewedCard::requireEntry(const LibrarySyncChange &change)
{
    // An entry that has gone meanwhile loses nothing: a removal has nothing left to do, and a copy
    // takes an empty place.
    if (const auto now = currentCardStamp(m_card.syncRelativeURL(change.path)); now && now != change.onCard)
        changed();
}

void PreviewedCard::requireNothingUnlisted(const LibrarySyncChange &removedFolder)
{
    const Path folder = m_card.syncRelativeURL(removedFolder.path);
    if (!currentCardStamp(folder))
        return;
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        // The index leaves these out, and so does the preview.
        if (isSystemMetadataOnCard(entry.name))
            continue;
        if (!m_removed.contains(foldedName(removedFolder.path + u'/' + entry.name)))
            changed();
    }
}

} // namespace brumelo
