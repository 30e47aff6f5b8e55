/*
 * Maps tracks to catalog keys, and reads and writes the profile's tracks.json and cover files,
 * which lie in a folder beside `contents`. A record names its cover by hash, and the hash gives
 * the file name, so a cover is to be stored before the record that refers to it is saved.
 */
#include "audiofiles/LocalMetadataCatalog.h"

#include "audiofiles/Images.h"
#include "base/Sha256.h"
#include "platform/files/Files.h"

namespace brumelo {

namespace {

constexpr int largestCoverEdge = 1200;
constexpr int coverQuality = 86;

// The slash at the end of `start` keeps neighbours out: with the folder /m/contents, the track
// /m/contents/05/003.mp3 gives "contents/05/003.mp3", while /m/contents2/a.mp3 gives nothing.
// `track` must already be standardized, as the comparison is plain text.
std::optional<QString> keyBelow(const Path &folder, const char *prefix, const Path &track)
{
    const std::string start = standardized(folder).native() + '/';
    if (folder.empty() || !track.native().starts_with(start))
        return std::nullopt;
    return prefix + toText(track.native().substr(start.size()));
}

} // namespace

QJsonObject LocalTrackMetadataRecord::toJson() const
{
    QJsonObject json;
    if (metadata)
        json.insert("metadata", metadata->toJson());
    if (coverHash)
        json.insert("coverHash", *coverHash);
    return json;
}

LocalTrackMetadataRecord LocalTrackMetadataRecord::fromJson(const Json &json)
{
    return {json["metadata"].optional(&TrackMetadata::fromJson), json["coverHash"].optional(&Json::text)};
}

LocalMetadataStoreError::LocalMetadataStoreError(LocalMetadataStoreErrorCase errorCase)
    : CasedError(
          errorCase,
          errorCase == invalidCatalog
              ? "Der lokale Coverkatalog ist beschädigt. Die MP3-Tags und Audiodateien wurden nicht verändert."
              : "Das Coverbild konnte nicht als optimiertes JPEG gespeichert werden.")
{
}

Path LocalMetadataStore::catalogFolderURL(const CatalogFolders &profile)
{
    return standardized(profile.contents).parent_path() / "Brumelo Manager Metadata";
}

Path LocalMetadataStore::catalogFileURL(const CatalogFolders &profile)
{
    return catalogFolderURL(profile) / "tracks.json";
}

Path LocalMetadataStore::coverFileURL(const QString &coverHash, const CatalogFolders &profile)
{
    return catalogFolderURL(profile) / "Covers" / QString(coverHash + ".jpg");
}

std::optional<QString> catalogKey(const Path &track, const CatalogFolders &profile)
{
    const Path path = standardized(track);
    const auto key = keyBelow(profile.contents, "contents/", path);
    return key ? key : keyBelow(profile.archive, "archive/", path);
}

LocalMetadataCatalog loadCatalog(const CatalogFolders &profile)
try {
    const Path file = LocalMetadataStore::catalogFileURL(profile);
    // Only a file that does not exist counts as empty.
    if (!fileInfo(file))
        return {};

    const Json json = Json::parse(readFile(file));
    LocalMetadataCatalog catalog{.version = json["version"].integer()};
    const Json tracks = json["tracks"];
    for (const QString &key : tracks.keys()) {
        catalog.tracks.insert(key, LocalTrackMetadataRecord::fromJson(tracks[key]));
    }
    return catalog;
} catch (const Error &) {
    // An unreadable catalog must not pass for an empty one, since the next save would then
    // overwrite all its records.
    throw LocalMetadataStoreError(LocalMetadataStoreError::invalidCatalog);
}

void saveCatalog(const LocalMetadataCatalog &catalog, const CatalogFolders &profile)
{
    QJsonObject tracks;
    for (const auto &[key, record] : catalog.tracks.asKeyValueRange())
        tracks.insert(key, record.toJson());
    const QJsonObject json{{"version", catalog.version}, {"tracks", tracks}};

    createDirectories(LocalMetadataStore::catalogFolderURL(profile));
    writeFileAtomically(LocalMetadataStore::catalogFileURL(profile), writeJson(json, JsonStyle::pretty));
}

QString storeCover(const QByteArray &image, const CatalogFolders &profile)
{
    // An image of 3000x2000 is kept as 1200x800. Content that is no image decodes to a null image,
    // which encodes to nothing and so ends in `invalidCover`.
    const QByteArray jpeg = encodeJPEG(decodeImage(image, largestCoverEdge), coverQuality);
    if (jpeg.isEmpty())
        throw LocalMetadataStoreError(LocalMetadataStoreError::invalidCover);

    // The hash is taken of the encoded JPEG, not of the bytes passed in, so the name matches the
    // stored content.
    const QString hash = QString::fromLatin1(Sha256::of(jpeg).toHex());
    // A file of this name already holds this content, so tracks with the same cover share it.
    // Writing it atomically keeps a half-written cover from being taken for a complete one later.
    if (const Path file = LocalMetadataStore::coverFileURL(hash, profile); !itemExists(file)) {
        createDirectories(file.parent_path());
        writeFileAtomically(file, jpeg);
    }
    return hash;
}

} // namespace brumelo
