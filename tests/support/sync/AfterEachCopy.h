#pragma once

#include "base/Path.h"

#include <functional>

namespace brumelo::test {

/// While it lives, `action` runs on the copying thread whenever data has been copied into a file, so
/// that a test can damage the copy, ask for a stop or pull the card at exactly that moment.
class AfterEachCopy
{
public:
    explicit AfterEachCopy(std::function<void(const Path &copy)> action);
    ~AfterEachCopy();
};

} // namespace brumelo::test
