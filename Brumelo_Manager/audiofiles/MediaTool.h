#pragma once

#include "base/Error.h"
#include "platform/host/Process.h"

#include <functional>
#include <optional>

namespace brumelo {

enum class MediaToolErrorCase { missing, failed };

class MediaToolError : public CasedError<MediaToolErrorCase>
{
public:
    using CasedError::CasedError;

    static MediaToolError missing(const QString &displayName);
    static MediaToolError failed(const QString &toolName, const QString &detail);
};

/// Finds and runs the tools that the application carries. The runs block; they throw
/// `MediaToolError::failed`, a `FileError` for their temporary files, or `Cancelled` after a stop.
namespace MediaTool {

/// `name` is "ffmpeg", "fpcalc", "yt-dlp" or "deno".
std::optional<Path> locate(const QString &name);

/// The same, but throws `missing` with the tool's display name.
Path require(const QString &name);

/// Empty without Deno.
Arguments ytDlpJavaScriptRuntimeArguments();

/// A link to `url` in `folder`, which should be private, under a name of ours. ffmpeg quotes the
/// name of its input as it stands, and a name may hold a line feed and, after it, what looks like one
/// of ffmpeg's own lines; so a description that is read is asked for under this name. The extension
/// stays where it is plain, since ffmpeg takes it as a hint of the format.
Path plainlyNamedLink(const Path &url, const Path &folder);

/// Ends the output of a tolerated failure, followed by the exit status.
inline constexpr char exitStatusMarker[] = "\nFFMPEG_EXIT_STATUS=";

struct RunOptions
{
    bool allowFailure = false;
    /// Appends a line feed and the trimmed error output.
    bool includeErrorOutput = false;
    std::stop_token stop;
    /// A failure whose error output ends in this text counts as success.
    std::optional<QString> harmlessError;
};

/// Gives the tool's standard output.
QByteArray run(const Path &executable, const Arguments &arguments, const RunOptions &options = {});

/// For output too large to hold: the tool writes it straight into `output`.
void runIntoFile(const Path &executable, const Arguments &arguments, const File &output);

/// Runs ffmpeg, whose last argument is its output of `duration` seconds, and reports fractions from
/// 0 to 1 on the calling thread.
void runWithProgress(const Path &executable, Arguments arguments, double duration,
                     const std::function<void(double fraction)> &progress, const std::stop_token &stop = {});

} // namespace MediaTool
} // namespace brumelo
