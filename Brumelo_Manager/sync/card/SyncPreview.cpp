#include "sync/card/SyncPreview.h"

#include "base/Text.h"

#include <algorithm>

namespace brumelo {

namespace {

int fileCount(const LibrarySyncChanges &changes, LibrarySyncOperation operation)
{
    return static_cast<int>(std::ranges::count_if(changes, [=](const LibrarySyncChange &change) {
        return change.operation == operation && !change.isDirectory;
    }));
}

} // namespace

bool syncChangeOrder(const LibrarySyncChange &first, const LibrarySyncChange &second)
{
    if (first.operation != second.operation)
        return first.operation < second.operation;
    // The natural order takes "1" and "01" for the same.
    const int order = naturalCompare(first.path, second.path);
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
    return fileCount(keptOnCard, LibrarySyncOperation::removed);
}

} // namespace brumelo
