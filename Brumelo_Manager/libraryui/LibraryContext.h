#pragma once

#include "appmodel/AppModel.h"

class QAction;

namespace brumelo {

class AudioPlayerModel;
class LibrarySheets;

/// What the panels and menus of one library screen work with.
struct LibraryContext
{
    AppModel &app;
    LibraryModel &library;
    AudioPlayerModel &player;
    LibrarySheets &sheets;

    /// Lets a command of the library run on its own; see `reportOutcome`.
    void perform(Task<> command, const QString &status = {}) const;
};

/// The numbered folder whose tracks are shown. While the archive is shown there is none.
const MusicFolder *shownFolder(const LibraryState &library);

/// Where new audio goes by default; folder 0 when neither a numbered folder nor the archive is shown.
LibraryImportDestination shownDestination(const LibraryState &library);

MusicTracks selectedTracks(const LibraryState &library);

/// Null unless exactly one track is selected.
const MusicTrack *singleSelectedTrack(const LibraryState &library);

TrackIDs idsOf(const MusicTracks &tracks);
void selectAllVisibleTracks(LibraryState &library);

/// For the entry of a command that renames or removes tracks: it is enabled when `isEnabled`, except
/// while the library is still rearranging the tracks shown, which a command taken then would find
/// changed.
void enableUnlessRearranging(QAction *entry, const LibraryState &library, bool isEnabled = true);

/// Calls `action` after each of the library's `changes`, for as long as `receiver` lives.
template <typename Action, typename... Signals>
void follow(const LibraryState &library, QObject *receiver, Action action, Signals... changes)
{
    (QObject::connect(&library, changes, receiver, action), ...);
}

} // namespace brumelo
