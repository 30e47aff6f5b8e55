#pragma once

#include "base/Path.h"

#include <optional>
#include <stop_token>

namespace brumelo {

enum class AudioHealth { healthy, suspicious, damaged };

/// Whether ffmpeg can decode an MP3 file, and whether the box is likely to.
struct AudioCheckResult
{
    Path path;
    AudioHealth health = AudioHealth::healthy;
    QString detail;

    /// Decodes the whole file; blocks. A bad file is a result: only a missing or unstartable ffmpeg,
    /// a failed temporary file and a stop are thrown.
    static AudioCheckResult checkFile(const Path &url, const std::stop_token &stop = {});

    /// The verdict on what the decode run printed and on ffmpeg's description of the first audio
    /// stream, which is empty when there is none and nothing when the description cannot be trusted.
    static AudioCheckResult classify(const Path &url, const QString &decodeOutput,
                                     const std::optional<QString> &stream);

    bool operator==(const AudioCheckResult &) const = default;
};

} // namespace brumelo
