#pragma once

#include "base/Error.h"

#include <optional>

namespace brumelo {

/// Runs a step whose failure must not end the operation, such as one of an undo, and gives the text
/// of that failure.
template <typename Step>
std::optional<QString> attempt(Step step)
{
    try {
        step();
        return std::nullopt;
    } catch (const std::exception &error) {
        return messageOf(error);
    }
}

} // namespace brumelo
