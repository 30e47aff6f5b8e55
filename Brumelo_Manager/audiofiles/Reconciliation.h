#pragma once

#include "audiofiles/LocalMetadataCatalog.h"

#include <QHash>

#include <future>
#include <mutex>
#include <span>

namespace brumelo {

/// One run of `LocalMetadataStore::reconcileTracks`, under its lock.
class Reconciliation
{
public:
    Reconciliation(CatalogFolders profile, std::stop_token stop);

    void run(std::span<CatalogTrack> tracks);

private:
    struct Entry
    {
        CatalogTrack &track;
        QString key;
        bool hasStoredCover = false;
        bool hasPicture = false;
        std::optional<QString> newCoverHash = {};
    };

    void settleBatch(std::span<Entry> batch);
    void storePicture(Entry &entry);
    QString storeOnce(const QByteArray &picture);
    void writeHeldTags(const Entry &entry);
    std::optional<Path> storedCoverOf(const QString &key);

    const CatalogFolders m_profile;
    const std::stop_token m_stop;
    LocalMetadataCatalog m_catalog;
    bool m_isChanged = false;

    /// By cover hash, so that an album's cover is looked for once.
    QHash<QString, std::optional<Path>> m_coverFiles;

    /// By the digest of a picture, so that an album's cover is encoded once.
    QHash<QByteArray, std::shared_future<QString>> m_coverHashes;
    std::mutex m_coverHashesLock;
};

} // namespace brumelo
