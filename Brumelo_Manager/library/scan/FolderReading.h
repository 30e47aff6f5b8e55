#pragma once

#include "library/LibraryRecords.h"
#include "library/files/Leftovers.h"
#include "library/transfer/ProgressReporter.h"

#include <stop_token>

namespace brumelo {

/// One folder on its way through a scan.
struct ScannedFolder
{
    /// Set for a numbered folder, which holds only tracks like "001.mp3". Any other holds all its MP3s.
    std::optional<int> number;
    Path url;
    MusicTracks tracks = {};
    /// For each track, whether its tag may hold a picture. No `bool`, since threads write side by side.
    std::vector<char> mayHavePicture = {};
    QDateTime modifiedAt = {};
    /// Of a numbered folder, what it holds beside its tracks.
    SeenEntries otherEntries = {};
    /// The working items among its entries.
    std::vector<Leftover> leftovers = {};
};

/// Lists the tracks of each folder, on all cores. Throws when a folder cannot be listed.
void listFolderTracks(std::vector<ScannedFolder> &folders, const std::stop_token &stop);

/// Then fills in their tags and the date of each folder. Progress is reported on the calling thread,
/// in the order of the folders.
void loadFolderTracks(std::vector<ScannedFolder> &folders, const ProgressSink &progress,
                      const std::stop_token &stop);

} // namespace brumelo
