#include "library/model/LibraryPlace.h"

#include "library/profiles/StorageLocations.h"
#include "platform/files/FileInfo.h"

namespace brumelo {

std::optional<quint64> fileSystemOf(const Path &folder) noexcept
{
    try {
        const auto info = targetInfo(folder);
        return info && info->kind == FileKind::directory ? std::optional(info->device) : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void requirePresent(const LibraryPlace &place)
{
    // Another card in the same reader has the same device, and is read anew by the scan.
    if (place.card && place.fileSystem && fileSystemOf(*place.card) != place.fileSystem)
        throw CardRemoved();
    if (place.profile)
        requireProfileStore(*place.profile);
}

} // namespace brumelo
