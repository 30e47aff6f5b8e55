#pragma once

#include <algorithm>
#include <vector>

namespace brumelo {

/// For short lists. `std::stable_sort` of libstdc++ 12 calls a deprecated function, which clang rejects.
template <typename T, typename Less, typename Key = std::identity>
void stableSort(std::vector<T> &values, Less less, Key key = {})
{
    for (auto next = values.begin(); next != values.end(); ++next)
        std::rotate(std::ranges::upper_bound(values.begin(), next, std::invoke(key, *next), less, key), next,
                    next + 1);
}

} // namespace brumelo
