/*
 * Turns the library's mounted volumes into picker entries and a picked value back into a volume,
 * with the text of the mount point as the key in both directions.
 */
#include "libraryui/profiles/CardChoices.h"

#include "base/Text.h"
#include "library/LibraryModel.h"

namespace brumelo {

std::vector<BrumeloMountedVolume> candidateVolumes(const LibraryModel &library)
{
    return listedVolumes(library.mountedVolumes());
}

std::vector<Picker::Choice> cardChoices(const LibraryModel &library, const QString &noneTitle,
                                        const QString &pattern)
{
    std::vector<Picker::Choice> choices{{noneTitle, QString()}};
    for (const BrumeloMountedVolume &volume : candidateVolumes(library))
        choices.push_back({formatted(pattern, volume.name, volume.url), toText(volume.url)});
    return choices;
}

// Searches the volumes mounted now, so a value whose card has gone since it was picked gives
// nullopt.
std::optional<BrumeloMountedVolume> chosenCard(const LibraryModel &library, const QString &value)
{
    for (const BrumeloMountedVolume &volume : candidateVolumes(library)) {
        if (toText(volume.url) == value)
            return volume;
    }
    return std::nullopt;
}

} // namespace brumelo
