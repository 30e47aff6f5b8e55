#pragma once

#include "library/LibraryRecords.h"

namespace brumelo {

struct FolderOrder
{
    /// "name", "size" or "modified". Anything else orders folders by number and collections by title.
    QString option;
    bool isAscending = true;

    static FolderOrder stored();
};

/// Ties go by ascending number or title in both directions. The pointers lead into the given list.
std::vector<const MusicFolder *> sortedItems(const std::vector<MusicFolder> &folders,
                                             const FolderOrder &order);
std::vector<const UnassignedMusicFolder *> sortedItems(const std::vector<UnassignedMusicFolder> &collections,
                                                       const FolderOrder &order);

} // namespace brumelo
