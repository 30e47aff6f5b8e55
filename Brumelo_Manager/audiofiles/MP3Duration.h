#pragma once

#include "base/Path.h"

#include <optional>

namespace brumelo {

/// The playing time in seconds, from the start of the audio alone: exact where the encoder noted the
/// number of frames, else estimated from the first ones. Nothing for what cannot be read as MP3. Blocks.
std::optional<double> readMP3Duration(const Path &url);

/// Whether an unbroken run of MPEG Layer III frames follows the tags at once. Blocks.
bool startsWithMP3Frames(const Path &url);

} // namespace brumelo
