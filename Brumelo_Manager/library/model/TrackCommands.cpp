/*
 * Deletes, archives, assigns and reorders tracks, in the folder or archive that is shown. Each
 * command first copies what it needs from the published lists, then awaits `rearrange` with the
 * file work, and ends in a reload. The copies matter because the lists and the selection may
 * change while a command waits. Work on a folder's files ends in renumbering or in applying a
 * whole new order.
 */
#include "library/LibraryModel.h"
#include "library/files/Numbering.h"
#include "library/files/TrackFiles.h"
#include "library/model/Activities.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace brumelo {

namespace {

/// The tracks that leave a folder, and those that are renumbered for it.
Paths affectedByLeaving(const MusicFolder &folder, const TrackIDs &leaving)
{
    Paths affected;
    Paths staying;
    for (const MusicTrack &track : folder.tracks)
        (leaving.contains(track.url) ? affected : staying).push_back(track.url);
    // With tracks 1 to 4 and 2 leaving, 3 and 4 move up, so all three paths are affected.
    std::ranges::copy(displacedTracks(staying), std::back_inserter(affected));
    return affected;
}

/// The selected tracks, of which there is at least one, become a block that lies one place further.
MusicTracks withSelectionMoved(const MusicTracks &tracks, const TrackIDs &selection, int direction)
{
    const auto isSelected = [&](const MusicTrack &track) { return selection.contains(track.url); };
    const bool isAtEdge = isSelected(direction < 0 ? tracks.front() : tracks.back());
    if (direction == 0 || isAtEdge)
        return tracks;

    const MusicTracks block = tracksAmong(tracks, selection);
    // Everything before the first selected track stays, so this index still fits the list once the
    // selection is taken out.
    const auto first = std::ranges::find_if(tracks, isSelected) - tracks.begin();
    MusicTracks order = tracks;
    std::erase_if(order, isSelected);
    // With B and D selected in A B C D E, the rest is A C E. Down inserts at 2 and gives A C B D
    // E; up inserts at 0 and gives B D A C E. Gaps in the selection close either way.
    const auto position = direction < 0 ? first - 1 : std::min(first + 1, std::ssize(order));
    order.insert(order.begin() + position, block.begin(), block.end());
    return order;
}

} // namespace

void LibraryModel::finishTrackCommand()
{
    // A command may have removed the collection's folder with its last track; the view then falls
    // back to the loose tracks.
    View remaining = view();
    if (remaining.collection && !itemExists(*remaining.collection))
        remaining.collection.reset();
    setView(remaining);
    // Track IDs are paths, and after renumbering a path can belong to another track. An unchanged
    // view would not empty the selection.
    setSelectedTrackIDs({});
    reload();
}

Task<> LibraryModel::deleteTracks(TrackIDs ids)
{
    if (const MusicFolder *shown = shownFolder())
        co_await deleteFolderTracks(*shown, std::move(ids));
    else if (isShowingUnassigned())
        co_await deleteArchiveTracks(std::move(ids));
    else
        throw LibraryError(LibraryError::noFolder);
    finishTrackCommand();
}

// Takes the folder by value, because the caller's pointer into the lists may not outlive the wait.
Task<> LibraryModel::deleteFolderTracks(MusicFolder folder, TrackIDs ids)
{
    const MusicTracks chosen = tracksAmong(folder.tracks, ids);
    const ProfileCatalog catalog(activeProfile());
    co_await rearrange(activities::deletingTracks(chosen.size()), chosen, affectedByLeaving(folder, ids),
                       [=] {
                           removeTrackFiles(urlsOf(chosen), catalog);
                           // Comes after the removal, so that the remaining tracks can close the
                           // gaps.
                           renumberFolderTracks(folder.url, catalog);
                       });
}

Task<> LibraryModel::deleteArchiveTracks(TrackIDs ids)
{
    // The returned path is not used, but an exception here ends the command before any file is
    // touched.
    writableArchiveURL();
    const MusicTracks chosen = tracksAmong(visibleTracks(), ids);
    // Empty for loose tracks, and also when the selected collection is no longer in the lists.
    const auto collection = selectedUnassignedFolder() ? selectedUnassignedFolderID() : std::nullopt;
    const ProfileCatalog catalog(activeProfile());
    co_await rearrange(activities::deletingTracks(chosen.size()), chosen, urlsOf(chosen), [=] {
        removeTrackFiles(urlsOf(chosen), catalog);
        if (collection)
            removeEmptyCollection(*collection);
    });
}

Task<> LibraryModel::moveTracksToArchive(TrackIDs ids)
{
    if (!shownFolder() || !activeProfile())
        throw LibraryError(LibraryError::noFolder);
    // Returns before the exit handler below exists, so an empty selection does not switch the view
    // to the archive.
    if (ids.empty())
        co_return;
    const MusicFolder source = *shownFolder();
    const MusicTracks chosen = tracksAmong(source.tracks, ids);
    const Path archive = writableArchiveURL();
    const ProfileCatalog catalog(activeProfile());

    // Also after a failure, since some of the tracks may have arrived.
    const auto showResult = onExit(this, [this, root = rootURL()] {
        // Another library may have been opened during the wait, and its view must not be switched.
        if (rootURL() == root)
            setShowingUnassigned(true);
        finishTrackCommand();
    });
    co_await rearrange(activities::archivingTracks(chosen.size()), chosen, affectedByLeaving(source, ids),
                       [=] {
                           moveFilesToArchive(urlsOf(chosen), archive, catalog);
                           renumberFolderTracks(source.url, catalog);
                       });
}

Task<> LibraryModel::assignTracksToFolder(TrackIDs ids, int number)
{
    const MusicFolder target = requiredFolder(number);
    if (!isShowingUnassigned())
        throw LibraryError(LibraryError::noFolder);
    const Path archive = writableArchiveURL();
    MusicTracks chosen = tracksAmong(visibleTracks(), ids);
    if (chosen.empty())
        co_return;
    if (chosen.size() + target.tracks.size() > maximumTrackCount)
        throw LibraryError(LibraryError::trackLimit);

    // Taken before the target's own tracks join `chosen`, so that only the archive's tracks are
    // moved.
    const Paths tracks = urlsOf(chosen);
    const auto collection = selectedUnassignedFolder() ? selectedUnassignedFolderID() : std::nullopt;
    const ProfileCatalog catalog(activeProfile());
    // The new numbers rest on the folder being as it was scanned.
    std::ranges::copy(target.tracks, std::back_inserter(chosen));
    co_await rearrange(activities::assigningTracks(tracks.size(), number), chosen, tracks, [=] {
        // The number of tracks already in the folder is passed on so that the new ones follow
        // them.
        moveFilesToFolder(tracks, archive, target.url, target.tracks.size(), catalog);
        if (collection)
            removeIfEmpty(*collection);
    });
    finishTrackCommand();
}

Task<> LibraryModel::moveTrack(int from, int to)
{
    const MusicFolder *shown = shownFolder();
    // Both indexes must lie within the folder; otherwise nothing happens, not even a reload.
    if (!shown || std::min(from, to) < 0 || std::max(from, to) >= std::ssize(shown->tracks))
        co_return;
    MusicTracks order = shown->tracks;
    // `to` is the index in the finished list: moving 0 to 2 in A B C D gives B C A D.
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, shown->tracks[from]);
    co_await reorder(shown->number, shown->url, std::move(order));
    reload();
}

Task<> LibraryModel::moveSelectedTracks(int direction)
{
    const MusicFolder *shown = shownFolder();
    // Ensures the selected track that `withSelectionMoved` relies on.
    if (!shown || tracksAmong(shown->tracks, selectedTrackIDs()).empty())
        co_return;
    co_await reorder(shown->number, shown->url,
                     withSelectionMoved(shown->tracks, selectedTrackIDs(), direction));
    finishTrackCommand();
}

Task<> LibraryModel::reorder(int number, Path folder, MusicTracks order)
{
    const Paths urls = urlsOf(order);
    const ProfileCatalog catalog(activeProfile());
    // The whole order is handed over as the tracks concerned, but only the displaced ones as
    // affected paths.
    co_await rearrange(activities::reordering(number), order, displacedTracks(urls),
                       [=] { applyTrackOrder(urls, folder, catalog); });
}

} // namespace brumelo
