#pragma once

#include "libraryui/LibraryContext.h"

class QMenu;

namespace brumelo {

/// The ways of adding music to what is shown.
void fillAddMusicMenu(QMenu *menu, const LibraryContext &context);

/// One entry for each numbered folder; those without room for `trackCount` more tracks are disabled.
void fillFolderMenu(QMenu *menu, const LibraryModel &library, std::size_t trackCount,
                    const QString &titlePrefix, const std::function<void(int number)> &choose);

/// Every command for the track at `position`, and the shorter set behind the button in its row.
QMenu *trackContextMenu(const LibraryContext &context, const MusicTracks &tracks, int position);
QMenu *trackRowMenu(const LibraryContext &context, const MusicTracks &tracks, int position);

} // namespace brumelo
