#pragma once

#include "audiofiles/LocalMetadataStore.h"

#include <QMap>

namespace brumelo {

/// The content of tracks.json. Only `LocalMetadataStore`, which holds the lock, loads and saves it.
struct LocalMetadataCatalog
{
    qint64 version = 1;
    QMap<QString, LocalTrackMetadataRecord> tracks;
};

/// Such as "contents/05/003.mp3"; nothing for a file outside the profile.
std::optional<QString> catalogKey(const Path &track, const CatalogFolders &profile);

/// A missing file is an empty catalog; one that cannot be read throws `invalidCatalog`.
LocalMetadataCatalog loadCatalog(const CatalogFolders &profile);
void saveCatalog(const LocalMetadataCatalog &catalog, const CatalogFolders &profile);

/// Keeps the image as a JPEG of moderate size and gives its hash. Needs no lock.
QString storeCover(const QByteArray &image, const CatalogFolders &profile);

} // namespace brumelo
