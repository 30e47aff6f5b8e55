#pragma once

#include "audiofiles/ID3Tag.h"
#include "library/LibraryModel.h"

namespace brumelo {

QString mimeTypeByExtension(const Path &image);

Task<ID3Tag::Picture> readLocalImage(Path file);

/// Stores the picture, once it has arrived, for those tracks that are still the files that were chosen.
/// Gives what went wrong, or nothing when every track has the cover.
/// When `sheet` is gone by then, that message goes to the window's alert.
Task<std::optional<QString>> saveCover(LibraryModel &library, QPointer<const QObject> sheet,
                                       Task<ID3Tag::Picture> arriving, MusicTracks tracks,
                                       std::function<void()> onComplete);

} // namespace brumelo
