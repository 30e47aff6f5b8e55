/*
 * Brings the audio of a YouTube video into the library with the help of yt-dlp and ffmpeg.
 * Inspection turns the JSON answer of yt-dlp into a YouTubeVideoInfo. Preparation plans the cuts,
 * downloads the source once into a private temporary folder and lets ffmpeg make one MP3 file for
 * each cut. importYouTubeAudio() puts this between the library steps: it settles the target first,
 * prepares in the background, imports the files and then shows the destination.
 */
#include "import/youtube/YouTubeImport.h"

#include "audiofiles/AudioQuality.h"
#include "audiofiles/MediaTool.h"
#include "base/Parallel.h"
#include "base/Text.h"
#include "library/LibraryModel.h"

#include <cmath>

namespace brumelo {

namespace {

/// One MP3 file to be made of the download.
struct Cut
{
    // The file's name in the temporary folder; the title travels in the tags.
    QString name;
    QString title;
    /// All three are empty for the whole video.
    Arguments start = {};
    // Counted from `start`, not from the beginning of the video.
    Arguments length = {};
    Arguments trackTag = {};
};

// The result begins with "https", so a command line tool cannot take it for an option.
Argument addressArgument(const QString &address)
{
    const auto url = validatedYouTubeURL(address);
    if (!url)
        throw YouTubeImportError(YouTubeImportError::invalidURL);
    return url->toString(QUrl::FullyEncoded);
}

// Name and value form a single argument, so spaces in a title need no quoting. For an empty value
// ffmpeg drops the tag.
Arguments tag(const QString &name, const QString &value)
{
    return {"-metadata", formatted("%1=%2", name, value)};
}

std::vector<Cut> chapterCuts(const YouTubeVideoInfo &video)
{
    const auto chapters = video.usableChapters();
    if (chapters.empty())
        throw YouTubeImportError(YouTubeImportError::noChapters);

    std::vector<Cut> cuts;
    for (const YouTubeChapter &chapter : chapters) {
        // Usable chapters are longer than zero, but 0.0004 seconds still round to 0 milliseconds
        // and are refused below, while 0.0006 seconds round to 1 and pass.
        const double length = video.lengthOf(chapter).value_or(0);
        // ffmpeg is given milliseconds; less than one would make an empty file.
        if (std::round(length * 1000) <= 0)
            throw YouTubeImportError(YouTubeImportError::invalidChapter);
        // Numbers follow the usable chapters, not the video's full list. The third of twelve
        // becomes "chapter-003.mp3" with the track tag "3/12".
        const auto number = cuts.size() + 1;
        const QString title = chapter.title.value_or(QString()).trimmed();
        cuts.push_back({
            .name = formatted("chapter-%1.mp3", zeroPadded(number, 3)),
            .title = title.isEmpty() ? formatted("Kapitel %1", number) : title,
            .start = {"-ss", decimalText(chapter.start, 3)},
            .length = {"-t", decimalText(length, 3)},
            .trackTag = tag("track", formatted("%1/%2", number, chapters.size())),
        });
    }
    return cuts;
}

// Returns the path of the downloaded file. The folder is escaped before the file name is added, so
// that the placeholder for the extension keeps its meaning.
Path download(const Path &ytDlp, const Argument &address, const Path &folder)
{
    // To yt-dlp the whole path is a template, in which a percent sign has a meaning.
    const Path output = Path(QByteArray(folder.c_str()).replace('%', "%%").toStdString()) / "source.%(ext)s";
    // Where no stream has audio alone, yt-dlp falls back to one with a picture, which the encoding
    // leaves out later.
    const Arguments options{"--format",      "bestaudio/best", "--output", output,          "--no-playlist",
                            "--no-warnings", "--no-progress",  "--quiet",  "--no-cache-dir"};
    MediaTool::run(ytDlp, options + MediaTool::ytDlpJavaScriptRuntimeArguments() + Arguments{address});

    // The extension is known only after the download, so the folder is searched: "source.webm" is
    // taken, an unfinished "source.webm.part" is not.
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        if (entry.name.startsWith("source.") && !lowerExtension(entry.path).endsWith("part"))
            return entry.path;
    }
    throw YouTubeImportError(YouTubeImportError::downloadOutputMissing);
}

// To ffmpeg the order matters, since options apply to the next file named. The start stands before
// the input and seeks in it; the length stands after it and limits the output.
Arguments cutArguments(const Cut &cut, const YouTubeVideoInfo &video, const Path &source, const Path &output)
{
    const Arguments reading = Arguments{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + cut.start
                              + Arguments{"-i", source} + cut.length;
    // Takes the first audio stream only and leaves out any picture.
    const Arguments encoding = Arguments{"-map", "0:a:0", "-vn"} + encoderArguments(currentEncoderSettings());
    const Arguments tags = Arguments{"-id3v2_version", "3"} + tag("title", cut.title)
                           + tag("artist", video.artist()) + tag("album", video.title) + cut.trackTag;
    return reading + encoding + tags + Arguments{output};
}

} // namespace

YouTubeVideoInfo inspectYouTubeVideo(const QString &address, const std::stop_token &stop)
{
    // Comes before the search for the tools, so that a mistyped address is reported as such.
    const Argument url = addressArgument(address);
    const Path ytDlp = MediaTool::require("yt-dlp");
    MediaTool::require("deno");

    const Arguments options{"--dump-single-json", "--skip-download", "--no-playlist",
                            "--no-warnings",      "--quiet",         "--no-cache-dir"};
    const QByteArray answer = MediaTool::run(
        ytDlp, options + MediaTool::ytDlpJavaScriptRuntimeArguments() + Arguments{url}, {.stop = stop});
    try {
        // A missing or mistyped field raises a JsonError just as broken JSON does, so reading the
        // fields belongs inside the try block too.
        const Json json = Json::parse(answer);
        // "--no-playlist" helps only where the address names a video as well.
        if (json["_type"].value() == "playlist")
            throw YouTubeImportError(YouTubeImportError::invalidURL);
        return YouTubeVideoInfo::fromJson(json);
    } catch (const JsonError &error) {
        throw YouTubeImportError(YouTubeImportError::invalidVideoInfo, error.message());
    }
}

PreparedYouTubeImport prepareYouTubeImport(const YouTubeVideoInfo &video, bool splitByChapters)
{
    // The address from the video's data has to pass the same check as a typed one.
    const Argument address = addressArgument(video.webpageURL.value_or(watchPageAddress(video.id)));
    const Path ytDlp = MediaTool::require("yt-dlp");
    const Path ffmpeg = MediaTool::require("ffmpeg");
    MediaTool::require("deno");
    // Planned before the download, so that unusable chapters fail without the wait. The single cut
    // for the whole video has no start, length or track tag.
    const auto cuts = splitByChapters ? chapterCuts(video) : std::vector<Cut>{{"audio.mp3", video.title}};

    PreparedYouTubeImport prepared{TemporaryItem::privateFolder("brumelo-youtube-"), {}};
    const Path source = download(ytDlp, address, prepared.directory.path());
    // The list is complete before the workers start. They only read it, and its order does not
    // depend on which of them ends first.
    for (const Cut &cut : cuts)
        prepared.files.push_back(prepared.directory.path() / cut.name);
    forEachInParallel(cuts.size(), [&](std::size_t index) {
        MediaTool::run(ffmpeg, cutArguments(cuts[index], video, source, prepared.files[index]));
    });
    return prepared;
}

Task<> importYouTubeAudio(LibraryModel &library, YouTubeVideoInfo video, bool splitByChapters,
                          LibraryImportDestination destination)
{
    // Target and root are noted before the first suspension, since the user may change what the
    // library shows during the download.
    const ImportTarget target = library.resolveImportTarget(destination);
    const auto root = library.rootURL();
    const auto number = destination.folderNumber;
    // Checked here to spare the user a download that cannot fit: a folder with 3 tracks and a
    // video with 5 usable chapters count as 8.
    const std::size_t fileCount = splitByChapters ? video.usableChapters().size() : 1;
    if (number && library.folder(*number)->tracks.size() + fileCount > maximumTrackCount)
        throw LibraryError(LibraryError::trackLimit);

    // The lambda works on its own copy of the video. `prepared` owns the folder that holds the
    // files, so it must live until importFiles() has finished.
    const PreparedYouTubeImport prepared =
        co_await inBackground([=] { return prepareYouTubeImport(video, splitByChapters); });
    co_await library.importFiles(prepared.files, target);

    // A download can take long enough for the user to open another library.
    if (library.rootURL() != root)
        co_return;
    if (number)
        library.showFolder(number);
    else
        library.showArchive();
    library.setSelectedTrackIDs({});
}

} // namespace brumelo
