/*
 * Counts a run as complete if it has no operation errors and all its items are deleted, even
 * without items.
 */
#include "library/cleaning/CleanRecords.h"

#include <algorithm>

namespace brumelo {

bool CleanCardResult::isComplete() const
{
    return operationErrors.isEmpty() && deletedCount() == std::ssize(items);
}

int CleanCardResult::deletedCount() const
{
    return int(std::ranges::count_if(items, &CleanItemStatus::isDeleted, &CleanItemResult::status));
}

} // namespace brumelo
