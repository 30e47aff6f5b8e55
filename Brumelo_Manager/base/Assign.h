#pragma once

#include <utility>

namespace brumelo {

/// Stores `value` and tells whether that was a change: `if (assign(m_status, status)) emit …`.
template <typename T, typename Value = T>
bool assign(T &member, Value &&value)
{
    if (member == value)
        return false;
    member = std::forward<Value>(value);
    return true;
}

} // namespace brumelo
