#include "identify/covers/CoverStoring.h"

#include "base/Text.h"
#include "platform/files/Files.h"

namespace brumelo {

namespace {

/// Gives the names of the tracks that were left out. Throws when that would be all of them.
Task<QStringList> setCoverOfUnchanged(LibraryModel &library, ID3Tag::Picture picture, MusicTracks tracks)
{
    QStringList skipped;
    const auto dropChanged = [&] {
        return std::erase_if(tracks, [&](const MusicTrack &track) {
            if (library.isUnchanged(track))
                return false;
            skipped << fileName(track.url);
            return true;
        });
    };

    // The library checks first, in its turn: out of turn, a track that is being rewritten looks changed.
    do {
        try {
            co_await library.setCover(picture.bytes, picture.mimeType, tracks);
            co_return skipped;
        } catch (const LibraryError &error) {
            if (error.errorCase() != LibraryError::trackChanged || dropChanged() == 0)
                throw;
        }
    } while (!tracks.empty());
    throw LibraryError(LibraryError::trackChanged, skipped.join(", "));
}

Task<std::optional<QString>> storeArrivingCover(LibraryModel &library, Task<ID3Tag::Picture> arriving,
                                                MusicTracks tracks, std::function<void()> onComplete)
{
    ID3Tag::Picture picture;
    try {
        picture = co_await arriving;
    } catch (const std::exception &error) {
        co_return messageOf(error);
    }

    QStringList skipped;
    try {
        skipped = co_await setCoverOfUnchanged(library, picture, tracks);
    } catch (const std::exception &error) {
        // The tracks ahead of one that refused have the cover, and their thumbnails are to show it.
        if (dynamic_cast<const PartialCoverError *>(&error))
            onComplete();
        co_return "Cover konnte nicht gespeichert werden: " + messageOf(error);
    }
    onComplete();
    if (skipped.isEmpty())
        co_return std::nullopt;
    co_return formatted(tracks.size() == 1 ? "Cover für %1 von %2 Track gespeichert. Fehler bei: %3."
                                           : "Cover für %1 von %2 Tracks gespeichert. Fehler bei: %3.",
                        std::ssize(tracks) - skipped.size(), tracks.size(), skipped.join(", "));
}

} // namespace

QString mimeTypeByExtension(const Path &image)
{
    return lowerExtension(image) == "png" ? "image/png" : "image/jpeg";
}

Task<ID3Tag::Picture> readLocalImage(Path file)
{
    return inBackground([file] { return ID3Tag::Picture{readFile(file), mimeTypeByExtension(file)}; });
}

Task<std::optional<QString>> saveCover(LibraryModel &library, QPointer<const QObject> sheet,
                                       Task<ID3Tag::Picture> arriving, MusicTracks tracks,
                                       std::function<void()> onComplete)
{
    const auto problem = co_await storeArrivingCover(library, std::move(arriving), tracks, onComplete);
    if (problem && !sheet)
        reportUnhandledError(*problem);
    co_return problem;
}

} // namespace brumelo
