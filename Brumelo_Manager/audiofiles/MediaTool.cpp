/*
 * Starts the command-line tools that come with the application as child processes and turns how
 * they end into output or a `MediaToolError`. Every run passes through `execute`, which collects
 * the error output in a temporary file, and the exit status is then judged by `requireSuccess`,
 * unless the caller tolerates failures. The ways to run a tool differ in where standard output
 * goes: a temporary file that is read back whole, a file of the caller's, or a callback that looks
 * for progress lines.
 */
#include "audiofiles/MediaTool.h"

#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "platform/host/HostWording.h"
#include "platform/host/Locations.h"

#include <algorithm>

namespace brumelo {

MediaToolError MediaToolError::missing(const QString &displayName)
{
    // The display name is ours, and the wording of some tools' texts depends on it.
    return {
        MediaToolErrorCase::missing,
        hostText(formatted("%1 fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.",
                           displayName))};
}

MediaToolError MediaToolError::failed(const QString &toolName, const QString &detail)
{
    return {MediaToolErrorCase::failed, formatted("%1 ist fehlgeschlagen: %2", toolName, detail)};
}

namespace MediaTool {

namespace {

// Counted in characters from the end of the error output, so the last messages before the tool
// gave up are the ones that stay.
constexpr qsizetype longestDetail = 1800;

/// A private temporary file that takes one of a tool's streams.
class Capture
{
public:
    // The item is declared ahead of the file because its path is needed to create the file.
    // Destruction goes the other way, so the file object is gone before the item is.
    explicit Capture(const QString &suffix)
        : m_item(workingPath(temporaryFolder(), "brumelo-tool-", suffix)),
          m_file(File::create(m_item.path(), Access::ownerOnly))
    {
    }

    // The stream points at `m_file`, so the capture has to outlive the process that writes to it.
    ProcessStream stream() const { return {.file = &m_file}; }
    QByteArray content() const { return readFile(m_item.path()); }

private:
    TemporaryItem m_item;
    File m_file;
};

struct Outcome
{
    int exitStatus = 0;
    QString errorText;
};

Outcome execute(const Path &executable, const Arguments &arguments, const ProcessStream &output,
                const std::stop_token &stop)
try {
    const Capture errors(".err");
    const int status = runProcess(executable, arguments, {output, errors.stream(), stop}).exitStatus;
    // Tools quote tags in whatever encoding they come; such bytes become replacement characters.
    return {status, QString::fromUtf8(errors.content()).trimmed()};
} catch (const LaunchError &error) {
    // A tool that could not be started ends in the same error as one that ran and failed, so
    // callers have one case to handle. Other exceptions pass through.
    throw MediaToolError::failed(fileName(executable), error.message());
}

void requireSuccess(const Path &executable, const Outcome &outcome)
{
    if (outcome.exitStatus == 0)
        return;
    // A tool that failed without a word is reported by its status, as in "Prozesscode 3".
    throw MediaToolError::failed(
        fileName(executable), outcome.errorText.isEmpty() ? formatted("Prozesscode %1", outcome.exitStatus)
                                                          : lastCharacters(outcome.errorText, longestDetail));
}

// The key counts microseconds and `duration` seconds: for 200 seconds, "out_time_us=50000000"
// gives 50000000 / 200000000 = 0.25. The clamp keeps a tool that writes slightly more than
// `duration` at 1. Without a positive duration only the end line gives a fraction.
std::optional<double> fractionIn(const QString &line, double duration)
{
    if (line == "progress=end")
        return 1;
    const QLatin1String key("out_time_us=");
    const auto microseconds = line.startsWith(key) ? parseDecimal(line.sliced(key.size())) : std::nullopt;
    if (microseconds && duration > 0)
        return std::clamp(*microseconds / (duration * 1e6), 0.0, 1.0);
    return std::nullopt;
}

} // namespace

std::optional<Path> locate(const QString &name)
{
    // Joined to an empty folder, the bare name would be looked for in the current directory.
    const Path folder = resourcesFolder();
    return !folder.empty() && isExecutableFile(folder / name) ? std::optional(folder / name) : std::nullopt;
}

Path require(const QString &name)
{
    static const QHash<QString, QString> displayNames = {
        {"ffmpeg", "FFmpeg"}, {"fpcalc", "Chromaprint fpcalc"}, {"deno", "Deno"}};
    if (const auto tool = locate(name))
        return *tool;
    throw MediaToolError::missing(displayNames.value(name, name));
}

Arguments ytDlpJavaScriptRuntimeArguments()
{
    const auto deno = locate("deno");
    return deno ? Arguments{"--js-runtimes", Path("deno:" + deno->native())} : Arguments();
}

Path plainlyNamedLink(const Path &url, const Path &folder)
{
    const QString extension = lowerExtension(url);
    const bool isPlain = std::ranges::all_of(extension, [](QChar character) {
        return character.isDigit() || (character >= 'a' && character <= 'z');
    });
    // "Song.MP3" gives "source.mp3"; a name without an extension, or with one like "m-p3", gives
    // "source".
    const Path link = folder / (isPlain && !extension.isEmpty() ? "source." + extension : QString("source"));
    // A relative target would be resolved from the folder of the link, not from the current
    // directory, hence the absolute path.
    createSymbolicLink(std::filesystem::absolute(url), link);
    return link;
}

QByteArray run(const Path &executable, const Arguments &arguments, const RunOptions &options)
{
    const Capture capture(".out");
    Outcome outcome = execute(executable, arguments, capture.stream(), options.stop);
    // `errorText` is already trimmed, so a `harmlessError` that ends in white space never matches.
    // Clearing the status here also keeps the marker out of the output below.
    if (options.harmlessError && outcome.errorText.endsWith(*options.harmlessError))
        outcome.exitStatus = 0;
    if (!options.allowFailure)
        requireSuccess(executable, outcome);

    QByteArray output = capture.content();
    if (options.includeErrorOutput)
        output += '\n' + outcome.errorText.toUtf8();
    // A status other than 0 gets this far only with `allowFailure`. The marker comes after any
    // error output, so the number is the very end of the result, as in "FFMPEG_EXIT_STATUS=1".
    if (outcome.exitStatus != 0)
        output += exitStatusMarker + QByteArray::number(outcome.exitStatus);
    return output;
}

void runIntoFile(const Path &executable, const Arguments &arguments, const File &output)
{
    requireSuccess(executable, execute(executable, arguments, {.file = &output}, {}));
}

void runWithProgress(const Path &executable, Arguments arguments, double duration,
                     const std::function<void(double fraction)> &progress, const std::stop_token &stop)
{
    // The options go in front of the output, which has to stay last: "-i a.wav b.mp3" becomes "-i
    // a.wav -progress pipe:1 -nostats b.mp3". With no arguments they are simply appended.
    arguments.insert(arguments.end() - (arguments.empty() ? 0 : 1), {"-progress", "pipe:1", "-nostats"});

    QByteArray pending;
    // A chunk can end in the middle of a line. The piece after the last line feed waits in
    // `pending`, so "out_time_us=10" followed by "00\n" is read once, as 1000, and not as 10.
    const auto takeLines = [&](QByteArrayView chunk) {
        QByteArrayList lines = pending.append(chunk).split('\n');
        pending = lines.takeLast();
        for (const QByteArray &line : lines) {
            if (const auto fraction = fractionIn(QString::fromUtf8(line).trimmed(), duration))
                progress(*fraction);
        }
    };
    requireSuccess(executable, execute(executable, arguments, {.consume = takeLines}, stop));
    // Completes a last line that came without a line feed. If nothing is pending, this yields an
    // empty line, which reports no fraction.
    takeLines("\n");
}

} // namespace MediaTool
} // namespace brumelo
