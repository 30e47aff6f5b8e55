/*
 * Has ffmpeg turn an audio file into an MP3, and holds the list of extensions that the search for
 * music during cleaning uses too.
 */
#include "library/files/Conversion.h"

#include "audiofiles/MediaTool.h"
#include "library/LibraryError.h"
#include "platform/files/TemporaryItem.h"

namespace brumelo {

const QStringList &supportedImportExtensions()
{
    static const QStringList extensions{"mp3", "wav", "flac", "ogg", "aac", "wma", "m4a", "opus"};
    return extensions;
}

void convertToMP3(const Path &input, const Path &output, const EncoderSettings &settings)
{
    const auto ffmpeg = MediaTool::locate("ffmpeg");
    if (!ffmpeg)
        throw AudioImportError(AudioImportError::converterMissing);

    // An Ogg container keeps its tags on the stream.
    const bool isOgg = lowerExtension(input) == "ogg" || lowerExtension(input) == "opus";
    // ffmpeg applies options to the file named after them, so the groups have to keep their order.
    // "-y" replaces an existing output without a question.
    const Arguments reading{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", input};
    const Arguments mapping{"-map", "0:a:0", "-map_metadata", isOgg ? "0:s:a:0" : "0", "-vn"};
    const Arguments format{"-ar", "44100", "-ac", "2"};
    const Arguments writing{"-id3v2_version", "3", output};

    // Set up before the run, so that a half-written file is removed as well if anything throws
    // before keep().
    TemporaryItem partial(output);
    MediaTool::run(*ffmpeg, reading + mapping + format + encoderArguments(settings) + writing);
    if (!isRegularFile(output))
        throw AudioImportError(AudioImportError::conversionFailed);
    partial.keep();
}

} // namespace brumelo
