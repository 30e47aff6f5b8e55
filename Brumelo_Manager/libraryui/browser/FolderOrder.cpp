/*
 * Sorts folders or collections by a stored option without copying or moving them. One template
 * serves both types, and overloads of compareNaturally supply the order that differs between them.
 */
#include "libraryui/browser/FolderOrder.h"

#include "base/Text.h"
#include "libraryui/LibrarySettings.h"

namespace brumelo {

namespace {

template <typename Value>
int compare(const Value &a, const Value &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

int compareNaturally(const MusicFolder &a, const MusicFolder &b)
{
    return compare(a.number, b.number);
}

int compareNaturally(const UnassignedMusicFolder &a, const UnassignedMusicFolder &b)
{
    return naturalCompare(a.displayName(), b.displayName());
}

// Negative, zero or positive, for ascending order. The option "number" has no branch of its own
// and ends in the natural order.
template <typename Item>
int compareBy(const QString &option, const Item &a, const Item &b)
{
    if (option == "name")
        return naturalCompare(a.displayName(), b.displayName());
    if (option == "size")
        return compare(totalSize(a.tracks), totalSize(b.tracks));
    if (option == "modified")
        return compare(a.modifiedAt, b.modifiedAt);
    return compareNaturally(a, b);
}

template <typename Item>
std::vector<const Item *> sorted(const std::vector<Item> &items, const FolderOrder &order)
{
    std::vector<const Item *> result;
    for (const Item &item : items)
        result.push_back(&item);
    std::ranges::sort(result, [&order](const Item *a, const Item *b) {
        // Only the chosen criterion is reversed. With descending size, folders 5 and 2 of equal
        // size compare as 0 here and fall through, so 2 still comes before 5.
        if (const int comparison = compareBy(order.option, *a, *b))
            return (comparison < 0) == order.isAscending;
        const int natural = compareNaturally(*a, *b);
        // std::ranges::sort is not stable. The pointers lead into one vector, so comparing
        // addresses keeps full ties in list order.
        return natural != 0 ? natural < 0 : a < b;
    });
    return result;
}

} // namespace

FolderOrder FolderOrder::stored()
{
    return {librarySettings::folderSortOption.get(), librarySettings::folderSortAscending.get()};
}

std::vector<const MusicFolder *> sortedItems(const std::vector<MusicFolder> &folders,
                                             const FolderOrder &order)
{
    return sorted(folders, order);
}

std::vector<const UnassignedMusicFolder *> sortedItems(const std::vector<UnassignedMusicFolder> &collections,
                                                       const FolderOrder &order)
{
    return sorted(collections, order);
}

} // namespace brumelo
