#pragma once

#include "base/Path.h"

#include <vector>

/// Audio whose every second can be told apart by its pitch.
namespace brumelo::test {

using Tones = std::vector<int>;

/// One second of each frequency, in the format that the extension names.
Path makeTones(const Path &path, const Tones &frequencies);

/// The frequency of each second of a file, to the nearest 100 Hz.
Tones tonesOf(const Path &path);

} // namespace brumelo::test
