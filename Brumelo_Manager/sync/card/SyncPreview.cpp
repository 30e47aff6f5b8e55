/*
 * Puts the changes of a preview in order and counts them, working each number out afresh from the
 * lists at every call. The plain counts pick files by operation; the recoverable ones also drop
 * what lies under a path that a file of the profile occupies.
 */
#include "sync/card/SyncPreview.h"

#include "base/Text.h"
#include "sync/card/SyncTree.h"

#include <algorithm>

namespace brumelo {

namespace {

int fileCount(const LibrarySyncChanges &changes, LibrarySyncOperation operation)
{
    return static_cast<int>(std::ranges::count_if(changes, [=](const LibrarySyncChange &change) {
        return change.operation == operation && !change.isDirectory;
    }));
}

/// The card's files among `entries` that a recovery of `preview` can take into the profile.
int recoverableFiles(const LibrarySyncPreview &preview, const LibrarySyncChanges &entries)
{
    // A file of the profile's stands where the card has a folder.
    QSet<QString> blocked;
    for (const QString &file : preview.leftOut)
        blocked.insert(foldedName(file));
    for (const LibrarySyncChange &change : preview.changes) {
        // With a file "A" in the profile and a folder "A" on the card, "A" is an update that is no
        // folder, so the card's "A/1.mp3" is not counted.
        if (change.operation == LibrarySyncOperation::updated && !change.isDirectory)
            blocked.insert(foldedName(change.path));
    }
    return static_cast<int>(std::ranges::count_if(entries, [&](const LibrarySyncChange &entry) {
        return entry.operation == LibrarySyncOperation::removed && !entry.isDirectory
               && !isUnderAnyPath(entry.path, blocked);
    }));
}

} // namespace

bool syncChangeOrder(const LibrarySyncChange &first, const LibrarySyncChange &second)
{
    // Compares the enum's values, so reordering its members reorders the list.
    if (first.operation != second.operation)
        return first.operation < second.operation;
    // The natural order takes "1" and "01" for the same.
    const int order = naturalCompare(first.path, second.path);
    // For these two the plain comparison decides and puts "01" first; without it they would count
    // as equivalent, and a sort could leave them either way round.
    return order != 0 ? order < 0 : first.path < second.path;
}

int LibrarySyncPreview::removalCount() const
{
    return static_cast<int>(
        std::ranges::count(changes, LibrarySyncOperation::removed, &LibrarySyncChange::operation));
}

int LibrarySyncPreview::localOnlyFileCount() const
{
    return fileCount(changes, LibrarySyncOperation::added);
}

int LibrarySyncPreview::cardOnlyFileCount() const
{
    return fileCount(changes, LibrarySyncOperation::removed);
}

int LibrarySyncPreview::changedFileCount() const
{
    return fileCount(changes, LibrarySyncOperation::updated);
}

int LibrarySyncPreview::keptFileCount() const
{
    // Kept entries are recorded as removals, hence the operation asked for.
    return fileCount(keptOnCard, LibrarySyncOperation::removed);
}

int LibrarySyncPreview::recoverableFileCount() const
{
    // Removals and kept entries are in separate lists, so both are counted, against the same
    // blocked names.
    return recoverableFiles(*this, changes) + recoverableKeptFileCount();
}

int LibrarySyncPreview::recoverableKeptFileCount() const
{
    return recoverableFiles(*this, keptOnCard);
}

} // namespace brumelo
