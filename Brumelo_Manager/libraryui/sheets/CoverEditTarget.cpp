/*
 * Gathers the tracks and starting terms for a cover search from a folder, a collection of
 * unassigned tracks or a single track. The public functions differ only in what they pass to
 * `makeTarget`, which draws the terms from the tracks' tags.
 */
#include "libraryui/sheets/CoverEditTarget.h"

#include "libraryui/LibraryContext.h"

namespace brumelo {

namespace {

CoverEditTarget makeTarget(const MusicTracks &tracks, const QString &title, const QString &fallbackAlbum)
{
    // Each field is looked up by itself, so album and release ID may come from different tracks.
    // If the first track has no album and the second has "B", the result is "B"; the fallback
    // serves only when no track has one.
    const auto first = [&tracks](TrackMetadata::Field field, const QString &fallback) {
        const auto found = std::ranges::find_if(
            tracks, [field](const MusicTrack &track) { return !(track.*field).isEmpty(); });
        return found != tracks.end() ? (*found).*field : fallback;
    };
    return {.tracks = tracks,
            .title = title,
            .artist = first(&TrackMetadata::albumArtist, tracks.empty() ? QString() : tracks.front().artist),
            .album = first(&TrackMetadata::album, fallbackAlbum),
            .releaseID = first(&TrackMetadata::musicBrainzReleaseID, {})};
}

} // namespace

CoverEditTarget makeFolderCoverTarget(const MusicFolder &folder)
{
    return makeTarget(folder.tracks, folder.displayName(), folder.displayName());
}

CoverEditTarget makeCollectionCoverTarget(const UnassignedMusicFolder &collection)
{
    return makeTarget(collection.tracks, collection.displayName(), collection.displayName());
}

CoverEditTarget makeTrackCoverTarget(const MusicTrack &track)
{
    return makeTarget({track}, displayTitle(track), {});
}

} // namespace brumelo
