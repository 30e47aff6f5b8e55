#include "library/model/LibraryPlace.h"

#include "library/files/FolderContents.h"
#include "library/files/FolderFiles.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/FileInfo.h"

#include <algorithm>

namespace brumelo {

namespace {

/// A track that has gone meanwhile leaves nothing to lose. The listing's times are the card's own, so
/// FAT's two-second steps compare as they stand.
bool isAsListed(const MusicTrack &track)
{
    const auto present = fileInfo(track.url);
    return !track.file || !present
           || (present->kind == FileKind::regular && present->size == track.file->size
               && present->modified == track.file->modified);
}

void requireAsListed(const LibraryPlace &place)
{
    for (const MusicTrack &track : place.listedTracks) {
        if (!isAsListed(track))
            throw CardChanged();
    }
    for (const int number : place.freeFolders) {
        if (!isFolderSlotFree(number, place.card->path))
            throw CardChanged();
    }
    for (const MusicFolder &folder : place.listedFolders) {
        if (!std::ranges::all_of(folder.tracks, isAsListed) || !holdsOnlyWhatWasSeen(folder))
            throw CardChanged();
    }
}

} // namespace

void requirePresent(const LibraryPlace &place)
{
    // Another card in the same reader, or the same card mounted anew, counts as gone: what the user saw
    // and chose need not hold for it.
    if (place.card && place.card->fileSystem && !place.card->isThere())
        throw CardRemoved();
    if (place.card)
        requireAsListed(place);
    if (place.profile)
        requireProfileStore(*place.profile);
}

} // namespace brumelo
