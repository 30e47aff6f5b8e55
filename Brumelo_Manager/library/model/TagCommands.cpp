#include "audiofiles/ID3Tag.h"
#include "library/LibraryModel.h"
#include "library/model/Activities.h"
#include "library/model/RewriteLog.h"
#include "library/profiles/ProfileCatalog.h"

namespace brumelo {

namespace {

void writeTags(const TrackMetadata &metadata, const Path &url, const std::optional<CatalogFolders> &catalog)
{
    // Merely stripping would lose a picture that no scan has stored yet, or that none can store.
    if (catalog && ID3Tag::readEmbeddedPicture(url))
        LocalMetadataStore::reconcileTracks({{.url = url}}, *catalog);
    ID3Tag::writeMetadata(metadata, url);
    ID3Tag::verifyMetadata(metadata, url);
}

void rewrite(RewriteLog &rewrites, const MusicTracks &tracks, const std::function<void()> &work)
{
    rewrites.requireUnchanged(tracks);
    rewrites.record(urlsOf(tracks), work);
}

/// A long run can end after the user has opened something else, so a track is judged by where it
/// lies. Taking it for a track of the open profile would strip a picture that no catalog holds.
std::optional<CatalogFolders> catalogHolding(const MusicTrack &track, const LibraryState &library)
{
    for (const LibraryProfile &profile : library.profiles()) {
        const CatalogFolders folders = catalogFolders(profile);
        if (isWithin(track.url, folders.contents) || isWithin(track.url, folders.archive))
            return library.rootURL() == folders.contents && !library.activeProfile() ? std::nullopt
                                                                                     : std::optional(folders);
    }
    return std::nullopt;
}

/// A track that refuses the cover ends the run, and is named among several.
void embedCoverInto(RewriteLog &rewrites, const QByteArray &image, const QString &mimeType,
                    const MusicTracks &tracks, qsizetype index)
{
    const MusicTrack &track = tracks[index];
    try {
        rewrite(rewrites, {track}, [&] { ID3Tag::embedCover(image, mimeType, track.url); });
    } catch (const LibraryError &) {
        // A track that has changed is the caller's to leave out, a card that is gone the model's to close.
        throw;
    } catch (const Cancelled &) {
        throw;
    } catch (const Error &error) {
        if (tracks.size() == 1)
            throw;
        throw PartialCoverError(index, tracks.size(), fileName(track.url), error.message());
    }
}

} // namespace

Task<> LibraryModel::writeMetadata(MetadataChanges changes, bool reloadAfterwards)
{
    const auto catalog = changes.empty() ? std::nullopt : catalogHolding(changes.front().first, *this);
    co_await change(activities::writingTags(changes.size()), {}, [=, rewrites = m_rewrites] {
        for (const auto &[track, metadata] : changes)
            rewrite(*rewrites, {track}, [&] { writeTags(metadata, track.url, catalog); });
    });
    if (reloadAfterwards)
        reload();
}

Task<> LibraryModel::writeTrackMetadata(TrackMetadata metadata, MusicTrack track, bool reloadAfterwards)
{
    return writeMetadata({{std::move(track), std::move(metadata)}}, reloadAfterwards);
}

Task<> LibraryModel::rewriteTrack(MusicTrack track, std::function<void()> work)
{
    return change(activities::rewritingTrack(track.url), {},
                  [=, rewrites = m_rewrites] { rewrite(*rewrites, {track}, work); });
}

Task<> LibraryModel::writeTrackField(MusicTrack track, TrackMetadata::Field field, QString value)
{
    const auto catalog = catalogHolding(track, *this);
    co_await rewriteTrack(track, [=] {
        TrackMetadata metadata = ID3Tag::readMetadata(track.url);
        metadata.*field = value;
        writeTags(metadata, track.url, catalog);
    });
    reload();
}

Task<> LibraryModel::setCover(QByteArray image, QString mimeType, MusicTracks tracks)
{
    const auto catalog = tracks.empty() ? std::nullopt : catalogHolding(tracks.front(), *this);
    co_await change(activities::writingCover(tracks.size()), {}, [=, rewrites = m_rewrites] {
        if (catalog) {
            rewrite(*rewrites, tracks,
                    [&] { LocalMetadataStore::setCover(image, urlsOf(tracks), *catalog); });
            return;
        }
        for (qsizetype index = 0; index < std::ssize(tracks); ++index)
            embedCoverInto(*rewrites, image, mimeType, tracks, index);
    });
    reload();
}

} // namespace brumelo
