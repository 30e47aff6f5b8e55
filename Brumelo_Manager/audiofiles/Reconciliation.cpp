/*
 * Moves what the catalog holds for a track into the file's tag, and the picture in the file into
 * the cover store. `run` picks the tracks that need work and passes them on in batches; a batch
 * reads its pictures in parallel, records the results in the catalog, saves it and only then
 * strips the files. The catalog is loaded once, in the constructor, and kept in memory, with a
 * flag that tells whether it has changes to save.
 */
#include "audiofiles/Reconciliation.h"

#include "audiofiles/ID3Tag.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "base/Async.h"
#include "base/Parallel.h"
#include "base/Sha256.h"

namespace brumelo {

namespace {

// The catalog is written whole, so it is saved once for this many tracks.
constexpr std::size_t batchSize = 256;

void stripIfPossible(const Path &url)
{
    try {
        MP3MetadataSanitizer::stripInPlace(url);
    } catch (const MP3MetadataSanitizerError &) {
        // The file is as it was, and one odd tag must not keep the whole library from opening.
    }
}

} // namespace

// The catalog is loaded through the member, since the argument has been moved from by then. This
// relies on `m_profile` being declared before `m_catalog`.
Reconciliation::Reconciliation(CatalogFolders profile, std::stop_token stop)
    : m_profile(std::move(profile)), m_stop(std::move(stop)), m_catalog(loadCatalog(m_profile))
{
}

void Reconciliation::run(std::span<CatalogTrack> tracks)
{
    // Entries refer to the caller's tracks, so new cover paths and metadata appear there directly,
    // and the span must stay valid throughout.
    std::vector<Entry> unsettled;
    for (CatalogTrack &track : tracks) {
        const auto key = catalogKey(track.url, m_profile);
        if (!key)
            continue;
        const auto cover = storedCoverOf(*key);
        if (cover)
            track.coverURL = cover;
        if (track.mayHavePicture || m_catalog.tracks.value(*key).metadata)
            unsettled.push_back({track, *key, cover.has_value()});
    }
    // 600 entries make batches of 256, 256 and 88.
    for (std::size_t start = 0; start < unsettled.size(); start += batchSize)
        settleBatch(std::span(unsettled).subspan(start, std::min(batchSize, unsettled.size() - start)));
}

void Reconciliation::settleBatch(std::span<Entry> batch)
{
    Paths toStrip;
    const auto record = [&](const Entry &entry) {
        // Comes first, so that a track whose tags cannot be written gets no cover hash and keeps
        // its picture. The catalog is changed here without a lock, so calls of `record` must not
        // overlap.
        writeHeldTags(entry);
        if (entry.newCoverHash) {
            m_catalog.tracks[entry.key].coverHash = entry.newCoverHash;
            entry.track.coverURL = LocalMetadataStore::coverFileURL(*entry.newCoverHash, m_profile);
            m_isChanged = true;
        }
        if (entry.hasPicture && (entry.hasStoredCover || entry.newCoverHash))
            toStrip.push_back(entry.track.url);
    };

    std::exception_ptr failure;
    try {
        forEachInParallel(
            batch.size(), [&](std::size_t index) { storePicture(batch[index]); },
            [&](std::size_t index) { record(batch[index]); });
    } catch (const Error &) {
        // The tracks ahead of the one that failed are still seen through.
        failure = std::current_exception();
    }

    // A file loses its picture only when the catalog on disk knows its cover.
    if (std::exchange(m_isChanged, false))
        saveCatalog(m_catalog, m_profile);
    for (const Path &url : toStrip) {
        throwIfStopped(m_stop);
        stripIfPossible(url);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Runs on several threads at once, so it writes to its own entry only and leaves the catalog to
// `record`.
void Reconciliation::storePicture(Entry &entry)
{
    throwIfStopped(m_stop);
    const auto picture = ID3Tag::readEmbeddedPicture(entry.track.url);
    // Set even when a cover is already stored, because the picture in the file is then redundant
    // and can be stripped.
    entry.hasPicture = picture.has_value();
    if (!picture || entry.hasStoredCover)
        return;
    try {
        entry.newCoverHash = storeOnce(picture->bytes);
    } catch (const LocalMetadataStoreError &) {
        // A picture that we cannot decode stays in its file, and the track has no cover.
    }
}

QString Reconciliation::storeOnce(const QByteArray &picture)
{
    const QByteArray digest = Sha256::of(picture);
    std::unique_lock lock(m_coverHashesLock);
    // The deferred call does no work under the lock; the first `get` runs it, and others with the
    // same digest wait for that result or get the same exception. Capturing `picture` by reference
    // works because the caller that inserted it stays in this method until the result is there.
    if (!m_coverHashes.contains(digest))
        m_coverHashes.insert(digest, std::async(std::launch::deferred,
                                                [this, &picture] { return storeCover(picture, m_profile); }));
    const auto hash = m_coverHashes.value(digest);
    // Encoding under the lock would make different pictures wait for each other.
    lock.unlock();
    return hash.get();
}

void Reconciliation::writeHeldTags(const Entry &entry)
{
    const auto held = m_catalog.tracks.value(entry.key).metadata;
    if (!held)
        return;
    // A file that already has the held tags is not rewritten. Otherwise the check has to pass
    // before the catalog gives up its copy below, or the only good copy could be lost.
    if (ID3Tag::readMetadata(entry.track.url) != *held) {
        ID3Tag::writeMetadata(*held, entry.track.url);
        ID3Tag::verifyMetadata(*held, entry.track.url);
    }
    entry.track.metadata = *held;
    m_catalog.tracks[entry.key].metadata.reset();
    m_isChanged = true;
}

std::optional<Path> Reconciliation::storedCoverOf(const QString &key)
{
    const auto hash = m_catalog.tracks.value(key).coverHash;
    if (!hash)
        return std::nullopt;
    // A hash whose file is missing is remembered as no cover, so the track's embedded picture may
    // be stored anew.
    if (!m_coverFiles.contains(*hash)) {
        const Path file = LocalMetadataStore::coverFileURL(*hash, m_profile);
        m_coverFiles.insert(*hash, isRegularFile(file) ? std::optional(file) : std::nullopt);
    }
    return m_coverFiles.value(*hash);
}

} // namespace brumelo
