#pragma once

#include "audiofiles/AudioQuality.h"
#include "base/Path.h"

#include <QStringList>

namespace brumelo {

/// In lower case, without the dot.
const QStringList &supportedImportExtensions();

/// Encodes the first audio stream of `input` as a stereo MP3 with its tags and without pictures, over
/// whatever lies at `output`. Blocks. Throws `AudioImportError` or `MediaToolError`, and then leaves no
/// output behind.
void convertToMP3(const Path &input, const Path &output, const EncoderSettings &settings);

} // namespace brumelo
