#include "library/model/LibraryPlace.h"

#include "library/profiles/StorageLocations.h"

namespace brumelo {

void requirePresent(const LibraryPlace &place)
{
    // Another card in the same reader, or the same card mounted anew, counts as gone: what the user saw
    // and chose need not hold for it.
    if (place.card && place.card->fileSystem && !place.card->isThere())
        throw CardRemoved();
    if (place.profile)
        requireProfileStore(*place.profile);
}

} // namespace brumelo
