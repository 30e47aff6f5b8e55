/*
 * Changes the catalog records of tracks when covers are set or files are moved, removed or put
 * back. The functions that change records turn paths into keys, take the lock, load the whole
 * catalog, edit it in memory and save it. The lock spans load to save, as two overlapping edits
 * would otherwise lose one another's changes. Most return before loading when no path has a key,
 * so a damaged catalog does not stop them then.
 */
#include "audiofiles/LocalMetadataStore.h"

#include "audiofiles/MP3MetadataSanitizer.h"
#include "audiofiles/Reconciliation.h"
#include "base/Text.h"
#include "base/Uuid.h"

namespace brumelo::LocalMetadataStore {

namespace {

/// Held from before a catalog is loaded until after it is saved.
std::recursive_mutex catalogLock;

using KeyPairs = std::vector<std::pair<QString, QString>>;

// Tracks outside the profile are dropped, so the result can be shorter than `tracks` and must not
// be matched to it by index.
QStringList keysOf(const Paths &tracks, const CatalogFolders &profile)
{
    QStringList keys;
    for (const Path &track : tracks) {
        if (const auto key = catalogKey(track, profile))
            keys << *key;
    }
    return keys;
}

KeyPairs keysOf(const RecordMoves &moves, const CatalogFolders &profile)
{
    KeyPairs pairs;
    for (const RecordMove &move : moves) {
        const auto from = catalogKey(move.from, profile);
        const auto to = catalogKey(move.to, profile);
        // A move that crosses the profile's border is left out, and a record at its source stays
        // there.
        if (from && to)
            pairs.emplace_back(*from, *to);
    }
    return pairs;
}

/// Tells whether there was any record to move.
bool applyMoves(LocalMetadataCatalog &catalog, const KeyPairs &moves)
{
    // Collecting first is what allows chains and swaps. With 001 to 002 and 002 to 003, moving one
    // by one would overwrite the record of 002 before it was read.
    QMap<QString, LocalTrackMetadataRecord> moved;
    for (const auto &[from, to] : moves) {
        if (catalog.tracks.contains(from))
            moved.insert(to, catalog.tracks.value(from));
    }
    for (const auto &[from, to] : moves)
        catalog.tracks.remove(from);
    // A moved record replaces one that already stood at its target.
    catalog.tracks.insert(moved);
    return !moved.isEmpty();
}

} // namespace

std::vector<CatalogTrack> reconcileTracks(std::vector<CatalogTrack> tracks, const CatalogFolders &profile,
                                          const std::stop_token &stop)
{
    // Held for the whole run, so catalog calls on other threads wait. The mutex is recursive, so
    // the same thread may take it again meanwhile.
    const std::scoped_lock lock(catalogLock);
    Reconciliation(profile, stop).run(tracks);
    return tracks;
}

void setCover(const QByteArray &image, const Paths &tracks, const CatalogFolders &profile)
{
    // Encoding happens before the lock is taken, so others need not wait for it, and an unusable
    // image throws before the catalog is touched.
    const QString hash = storeCover(image, profile);

    const std::scoped_lock lock(catalogLock);
    LocalMetadataCatalog catalog = loadCatalog(profile);
    for (const QString &key : keysOf(tracks, profile))
        catalog.tracks.insert(key, {.coverHash = hash});
    // Saved before any file loses its picture: if stripping fails halfway, the new cover is
    // already on record for all tracks.
    saveCatalog(catalog, profile);
    for (const Path &track : tracks)
        MP3MetadataSanitizer::stripInPlace(track);
}

void removeRecords(const Paths &tracks, const CatalogFolders &profile)
{
    const QStringList keys = keysOf(tracks, profile);
    if (keys.isEmpty())
        return;

    const std::scoped_lock lock(catalogLock);
    LocalMetadataCatalog catalog = loadCatalog(profile);
    for (const QString &key : keys)
        catalog.tracks.remove(key);
    saveCatalog(catalog, profile);
}

void moveRecords(const RecordMoves &moves, const CatalogFolders &profile)
{
    const KeyPairs keys = keysOf(moves, profile);
    if (keys.empty())
        return;

    const std::scoped_lock lock(catalogLock);
    LocalMetadataCatalog catalog = loadCatalog(profile);
    if (applyMoves(catalog, keys))
        saveCatalog(catalog, profile);
}

TrackRecords recordsOf(const Paths &tracks, const CatalogFolders &profile)
{
    TrackRecords records;
    if (keysOf(tracks, profile).isEmpty())
        return records;

    const std::scoped_lock lock(catalogLock);
    const LocalMetadataCatalog catalog = loadCatalog(profile);
    for (const Path &track : tracks) {
        // The key is worked out again for each track, because the list from `keysOf` no longer
        // tells which track a key belongs to.
        const auto key = catalogKey(track, profile);
        if (key && catalog.tracks.contains(*key))
            records.emplace_back(track, catalog.tracks.value(*key));
    }
    return records;
}

void placeRecords(const Paths &vacated, const TrackRecords &placed, const CatalogFolders &profile)
{
    const QStringList keys = keysOf(vacated, profile);
    if (keys.isEmpty() && placed.empty())
        return;

    const std::scoped_lock lock(catalogLock);
    LocalMetadataCatalog catalog = loadCatalog(profile);
    const auto before = catalog.tracks;
    // Removal comes first, so a track that is in both lists ends up with its placed record.
    for (const QString &key : keys)
        catalog.tracks.remove(key);
    for (const auto &[track, record] : placed) {
        if (const auto key = catalogKey(track, profile))
            catalog.tracks.insert(*key, record);
    }
    if (catalog.tracks != before)
        saveCatalog(catalog, profile);
}

void setRecordsAside(const Paths &tracks, const TrackRecords &records, const CatalogFolders &profile)
{
    const QStringList keys = keysOf(tracks, profile);
    if (keys.isEmpty() && records.empty())
        return;

    const std::scoped_lock lock(catalogLock);
    LocalMetadataCatalog catalog = loadCatalog(profile);
    // Every key of a track begins with "contents/" or "archive/".
    const auto keep = [&](const QString &key, const LocalTrackMetadataRecord &record) {
        // The new UUID keeps records apart that are set aside under the same key at different
        // times, as in "unclaimed/<uuid>/contents/05/003.mp3".
        catalog.tracks.insert(formatted("unclaimed/%1/%2", newUuidText(), key), record);
    };
    bool isChanged = false;
    for (const QString &key : keys) {
        if (const auto record = catalog.tracks.find(key); record != catalog.tracks.end()) {
            // `keep` takes the record by reference from the map itself, so it may be erased only
            // after the copy is made.
            keep(key, *record);
            catalog.tracks.erase(record);
            isChanged = true;
        }
    }
    for (const auto &[track, record] : records) {
        if (const auto key = catalogKey(track, profile)) {
            keep(*key, record);
            isChanged = true;
        }
    }
    if (isChanged)
        saveCatalog(catalog, profile);
}

void moveRecordsInTwoPhases(const RecordMoves &moves, const RecordMoves &copies,
                            const CatalogFolders &profile)
{
    const KeyPairs movedKeys = keysOf(moves, profile);
    const KeyPairs copiedKeys = keysOf(copies, profile);
    if (movedKeys.empty() && copiedKeys.empty())
        return;

    const std::scoped_lock lock(catalogLock);
    LocalMetadataCatalog catalog = loadCatalog(profile);
    applyMoves(catalog, movedKeys);
    // Copies see the catalog as the moves left it: after a move from 001 to 005, a copy must name
    // 005 as its source.
    for (const auto &[from, to] : copiedKeys) {
        if (catalog.tracks.contains(from))
            catalog.tracks.insert(to, catalog.tracks.value(from));
    }
    saveCatalog(catalog, profile);
}

} // namespace brumelo::LocalMetadataStore
