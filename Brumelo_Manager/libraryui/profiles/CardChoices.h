#pragma once

#include "library/volumes/BrumeloMountedVolume.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

class LibraryModel;

/// The mounted volumes that the profile sheets offer as a card: the `listedVolumes`.
std::vector<BrumeloMountedVolume> candidateVolumes(const LibraryModel &library);

/// `noneTitle` with an empty value, then the candidates with their mount points as values.
/// In `pattern`, %1 is a volume's name and %2 its mount point.
std::vector<Picker::Choice> cardChoices(const LibraryModel &library, const QString &noneTitle,
                                        const QString &pattern);

/// The candidate that such a value stands for, while it is mounted.
std::optional<BrumeloMountedVolume> chosenCard(const LibraryModel &library, const QString &value);

} // namespace brumelo
