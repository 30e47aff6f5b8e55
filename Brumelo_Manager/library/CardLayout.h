#pragma once

#include "platform/files/FileInfo.h"

#include <array>

/// The names by which the box finds folders and tracks on its card.
namespace brumelo {

inline constexpr int maximumFolderNumber = 99;
inline constexpr std::size_t maximumTrackCount = 255;
inline constexpr std::array systemFolderNames{"mp3", "advert"};

bool isFolderNumber(qint64 number);

/// "07" for 7, and back; only "01" to "99" name a folder.
QString numberedFolderName(int number);
std::optional<int> folderNumberOf(const QString &name);

/// "001.mp3" for position 0.
QString trackFileName(std::size_t position);

/// Three digits and ".mp3" in any case.
bool isTrackFileName(const QString &name);

/// The tracks of a numbered folder, in order. A folder named like a track is none. The hidden entries
/// go to `hidden`, and all that are no track to `others`, when given.
Paths listTrackFiles(const Path &folder, std::vector<DirectoryEntry> *hidden = nullptr,
                     std::vector<DirectoryEntry> *others = nullptr);

/// The MP3 files of a system folder or the archive, in natural order.
Paths listMP3Files(const Path &folder, std::vector<DirectoryEntry> *hidden = nullptr);

} // namespace brumelo
