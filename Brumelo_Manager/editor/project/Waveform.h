#pragma once

#include "editor/project/EditorProject.h"

namespace brumelo {

/// Decodes the file with ffmpeg and gives its length and at most 1,999 peaks. Blocks. The memory that it
/// takes does not grow with the length.
EditorSource readWaveform(const Path &url, const QUuid &id);

} // namespace brumelo
