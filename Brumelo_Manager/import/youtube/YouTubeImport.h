#pragma once

#include "base/Task.h"
#include "import/youtube/YouTubeVideo.h"
#include "library/LibraryRecords.h"
#include "platform/files/TemporaryItem.h"

#include <stop_token>

namespace brumelo {

class LibraryModel;

/// Asks yt-dlp about the video at the address that the user typed. Blocks.
YouTubeVideoInfo inspectYouTubeVideo(const QString &address, const std::stop_token &stop = {});

struct PreparedYouTubeImport
{
    TemporaryItem directory;
    /// Tagged MP3 files inside `directory`, in playing order.
    Paths files;
};

/// Downloads the audio and encodes it as one file, or as one for each usable chapter. Blocks.
PreparedYouTubeImport prepareYouTubeImport(const YouTubeVideoInfo &video, bool splitByChapters);

/// Prepares the files, adds them to the library and shows where they went.
Task<> importYouTubeAudio(LibraryModel &library, YouTubeVideoInfo video, bool splitByChapters,
                          LibraryImportDestination destination);

} // namespace brumelo
