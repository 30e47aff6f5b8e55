#include "sync/card/SyncComparison.h"

#include "audiofiles/MP3MetadataSanitizer.h"
#include "base/Async.h"
#include "base/Text.h"
#include "library/CardLayout.h"
#include "library/profiles/StorageLocations.h"
#include "library/transfer/FileDigest.h"
#include "library/volumes/BrumeloMountedVolume.h"
#include "platform/files/FileInfo.h"
#include "sync/card/CardNames.h"
#include "sync/card/SyncIndex.h"
#include "sync/card/SyncTree.h"

#include <algorithm>

namespace brumelo {

namespace {

using enum LibrarySyncOperation;
/// A local file, and the card's of the same name.
using Entries = std::vector<std::pair<const SyncFileEntry *, const SyncFileEntry *>>;

/// Size and time: what tells files apart without reading them.
using Stamp = std::pair<qint64, qint64>;

Stamp stampOf(const SyncFileEntry &file)
{
    return {file.size, file.modifiedTimeBucket};
}

/// The stamps that more than one path carries. A rename keeps a file's time, so such files may have
/// changed places unseen.
QSet<Stamp> sharedStamps(const SyncIndex &local, const SyncIndex &card)
{
    QHash<Stamp, const QString *> firstKeys;
    firstKeys.reserve(std::ssize(local));
    QSet<Stamp> shared;
    for (const SyncIndex *index : {&local, &card}) {
        for (const auto &[key, entry] : *index) {
            if (entry.isDirectory || entry.isLeftover)
                continue;
            const QString *&firstKey = firstKeys[stampOf(entry)];
            if (!firstKey)
                firstKey = &key;
            else if (*firstKey != key)
                shared.insert(stampOf(entry));
        }
    }
    return shared;
}

LibrarySyncChange changeOf(const SyncFileEntry &entry, LibrarySyncOperation operation,
                           const SyncFileEntry *onCard)
{
    return {entry.path, operation, entry.isDirectory, entry.size,
            onCard ? std::optional(stampOfCardEntry(*onCard)) : std::nullopt};
}

/// Adds the differences that the indexes prove, and gives the local files that only their content can
/// decide.
Entries classify(const SyncIndex &local, const SyncIndex &card, SyncDifferences &differences)
{
    LibrarySyncChanges &changes = differences.changes;
    const QSet<Stamp> shared = sharedStamps(local, card);
    Entries undecided;
    for (const auto &[key, entry] : local) {
        const auto onCard = card.find(key);
        const SyncFileEntry *cardEntry = onCard == card.end() ? nullptr : &onCard->second;
        if (!cardEntry || cardEntry->isLeftover)
            changes.push_back(changeOf(entry, added, cardEntry));
        else if (entry.isDirectory != cardEntry->isDirectory || entry.size != cardEntry->size)
            changes.push_back(changeOf(entry, updated, cardEntry));
        else if (!entry.isDirectory
                 && (stampOf(entry) != stampOf(*cardEntry) || shared.contains(stampOf(entry))))
            undecided.emplace_back(&entry, cardEntry);
    }
    for (const auto &[key, entry] : card) {
        if (entry.isLeftover)
            differences.leftovers << entry.path;
        else if (!local.contains(key))
            changes.push_back(changeOf(entry, removed, &entry));
    }
    return undecided;
}

/// The folders at the root, by `foldedName`, below which the index has a file that the box may play. A
/// hidden file, such as the view settings a file manager leaves in a folder, is none.
QSet<QString> foldersWithFiles(const SyncIndex &index)
{
    QSet<QString> folders;
    for (const auto &[key, entry] : index) {
        const qsizetype slash = key.indexOf(u'/');
        const bool isHidden = key.at(key.lastIndexOf(u'/') + 1) == u'.';
        if (slash > 0 && !entry.isDirectory && !entry.isLeftover && !isHidden)
            folders.insert(key.first(slash));
    }
    return folders;
}

/// The system folders whose files the sync leaves on the card: those in which the card has a file and
/// the profile none, whether its folder is empty or missing, or a file has the folder's name. A profile
/// made empty has no announcements, and the family no other copy of the card's.
QSet<QString> systemFoldersToKeep(const SyncIndex &local, const SyncIndex &card)
{
    const QSet<QString> inProfile = foldersWithFiles(local);
    const QSet<QString> onCard = foldersWithFiles(card);
    QSet<QString> kept;
    for (const char *name : systemFolderNames) {
        if (const QString folder = foldedName(name); onCard.contains(folder) && !inProfile.contains(folder))
            kept.insert(folder);
    }
    return kept;
}

/// Moves what would remove or replace a file of the card in one of `folders` from the changes to
/// those kept.
void leaveOnCard(SyncDifferences &differences, const QSet<QString> &folders, const SyncIndex &card)
{
    if (folders.isEmpty())
        return;
    LibrarySyncChanges changes;
    QSet<QString> keptFiles;
    for (LibrarySyncChange &change : differences.changes) {
        const bool isInside =
            folders.contains(foldedName(change.path)) || isUnderAnyPath(change.path, folders);
        if (isInside && change.operation == removed) {
            differences.keptOnCard.push_back(std::move(change));
        } else if (change.operation == updated && folders.contains(foldedName(change.path))) {
            // A file of the profile has the folder's name. It cannot take that name while the folder
            // stays, so the sync leaves it out.
            differences.leftOut << change.path;
        } else if (isInside && change.operation == updated && change.onCard && !change.onCard->isDirectory) {
            // The profile has no file there, only a folder of the announcement's name.
            const SyncFileEntry &onCard = card.at(foldedName(change.path));
            differences.keptOnCard.push_back(changeOf(onCard, removed, &onCard));
            keptFiles.insert(foldedName(change.path));
        } else {
            changes.push_back(std::move(change));
        }
    }
    // What that folder holds in the profile can only be folders, as the profile has no file there; none
    // of them has a place on the card beside the announcement that stays.
    std::erase_if(changes,
                  [&](const LibrarySyncChange &change) { return isUnderAnyPath(change.path, keptFiles); });
    differences.changes = std::move(changes);
}

bool hasSameContent(const Path &localFile, const Path &cardFile, const std::stop_token &stop)
{
    if (isSyncedWithoutPictures(localFile))
        return MP3MetadataSanitizer::verifyStrippedCopy(localFile, cardFile, stop);
    const QByteArray localDigest = fileDigest(localFile, stop);
    return localDigest == fileDigest(cardFile, stop);
}

} // namespace

SyncDifferences compareTrees(const Path &contentURL, const Path &cardURL, const ProgressSink &progress,
                             const std::stop_token &stop)
{
    SyncTree card(cardURL, SyncSide::card);
    const SyncIndex localIndex =
        targetInfo(contentURL) ? indexSyncTree(contentURL, SyncSide::profile, progress, stop) : SyncIndex();
    const SyncIndex cardIndex = indexSyncTree(cardURL, SyncSide::card, progress, stop);

    SyncDifferences differences;
    LibrarySyncChanges &changes = differences.changes;
    Entries undecided = classify(localIndex, cardIndex, differences);
    leaveOnCard(differences, systemFoldersToKeep(localIndex, cardIndex), cardIndex);
    std::ranges::sort(changes, syncChangeOrder);
    std::ranges::sort(differences.keptOnCard, syncChangeOrder);
    requireWritableOnCard(changes, card);
    if (!undecided.empty()) {
        std::ranges::sort(undecided, {},
                          [](const auto &pair) -> const QString & { return pair.first->path; });
        SyncTree local(contentURL, SyncSide::profile);
        int step = 0;
        for (const auto &[file, onCard] : undecided) {
            throwIfStopped(stop);
            progress(formatted("Prüfe Dateiinhalte (%1 von %2): %3", ++step, undecided.size(), file->path));
            if (!hasSameContent(local.syncRelativeURL(file->path), card.syncRelativeURL(file->path), stop))
                changes.push_back(changeOf(*file, updated, onCard));
        }
        std::ranges::sort(changes, syncChangeOrder);
    }
    card.requireAttached();
    differences.leftovers.sort();
    return differences;
}

LibrarySyncPreview computeSyncPreview(const LibraryProfile &profile, const BrumeloMountedVolume &volume,
                                      const ProgressSink &progress, const std::stop_token &stop)
{
    const bool areBothKnown = profile.boundVolumeUUID && volume.volumeUUID;
    SyncDifferences differences = compareTrees(profileContentURL(profile), volume.url, progress, stop);
    return {.profileID = profile.id,
            .targetURL = volume.url,
            .targetName = volume.name,
            .targetUUID = volume.volumeUUID,
            .requiresRebinding = areBothKnown && profile.boundVolumeUUID != volume.volumeUUID,
            .requiresBinding = !areBothKnown,
            .changes = std::move(differences.changes),
            .leftovers = std::move(differences.leftovers),
            .keptOnCard = std::move(differences.keptOnCard),
            .leftOut = std::move(differences.leftOut)};
}

} // namespace brumelo
