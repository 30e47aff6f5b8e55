/*
 * Answers questions about what a library shows and has selected, and starts commands that nobody
 * waits for. Selected paths are resolved against the visible tracks, so a path that is not among
 * them yields no track.
 */
#include "libraryui/LibraryContext.h"

#include <QAction>

namespace brumelo {

void LibraryContext::perform(Task<> command, const QString &status) const
{
    reportOutcome(app, std::move(command), status).detach();
}

const MusicFolder *shownFolder(const LibraryState &library)
{
    return library.isShowingUnassigned() ? nullptr : library.selectedMusicFolder();
}

LibraryImportDestination shownDestination(const LibraryState &library)
{
    return library.isShowingUnassigned()
               ? LibraryImportDestination::unassigned()
               : LibraryImportDestination::folder(library.selectedFolder().value_or(0));
}

MusicTracks selectedTracks(const LibraryState &library)
{
    return tracksAmong(library.visibleTracks(), library.selectedTrackIDs());
}

const MusicTrack *singleSelectedTrack(const LibraryState &library)
{
    if (library.selectedTrackIDs().size() != 1)
        return nullptr;
    const MusicTracks &tracks = library.visibleTracks();
    // The one ID is compared with the url of each visible track. Without a match the result is
    // null, even though something is selected.
    const auto found = std::ranges::find(tracks, *library.selectedTrackIDs().begin(), &MusicTrack::url);
    return found != tracks.end() ? &*found : nullptr;
}

TrackIDs idsOf(const MusicTracks &tracks)
{
    const Paths urls = urlsOf(tracks);
    return {urls.begin(), urls.end()};
}

void selectAllVisibleTracks(LibraryState &library)
{
    library.setSelectedTrackIDs(idsOf(library.visibleTracks()));
}

void enableUnlessRearranging(QAction *entry, const LibraryState &library, bool isEnabled)
{
    const auto refresh = [entry, &library, isEnabled] {
        entry->setEnabled(isEnabled && !library.isRearranging());
    };
    // The entry is the receiver, so the connection ends with it. `follow` reports only later
    // changes, so the first state is set by the direct call below; the value of `isEnabled` stays
    // as it was passed.
    follow(library, entry, refresh, &LibraryState::isRearrangingChanged);
    refresh();
}

} // namespace brumelo
