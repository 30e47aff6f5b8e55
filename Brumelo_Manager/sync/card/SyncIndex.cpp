/*
 * Walks the tree of a profile or a card and turns it into a map from folded path to entry, so that
 * two trees can be compared key by key. The top level is listed first, each of its entries is then
 * read into a list of its own, and the lists are merged into one map, where a key already taken
 * ends the run with an error. The stamps further down use the same time steps as the map, so that
 * a later look at the card can be held against it.
 */
#include "sync/card/SyncIndex.h"

#include "audiofiles/MP3MetadataSanitizer.h"
#include "base/Async.h"
#include "base/Parallel.h"
#include "base/Text.h"
#include "library/LibraryError.h"
#include "library/files/Leftovers.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/FileInfo.h"
#include "sync/card/SyncError.h"

namespace brumelo {

namespace {

/// Each with its key in the index.
using KeyedEntries = std::vector<std::pair<QString, SyncFileEntry>>;

// Rounds down on both sides of the epoch: 6 s and 7 s give 3, 8 s gives 4, and -1 s gives -1,
// where a plain division would give 0.
qint64 timeBucket(FileTime time)
{
    using TwoSeconds = std::chrono::duration<qint64, std::ratio<2>>;
    return std::chrono::floor<TwoSeconds>(time.time_since_epoch()).count();
}

SyncFileEntry describeFile(const Path &file, const QString &path, SyncSide side)
{
    const auto info = fileInfo(file);
    // The file can vanish between the listing and this look; that counts as a failed read, not as
    // a file of size 0.
    if (!info)
        throw FileError(FileError::read, file, ENOENT);
    // A card's MP3 counts with its size on disk, while the profile's is reckoned as it would be
    // once stripped; otherwise each track with pictures would differ from its own copy.
    const bool isStripped = side == SyncSide::profile && isSyncedWithoutPictures(file);
    return {.path = path,
            .size = isStripped ? MP3MetadataSanitizer::layout(file).strippedSize() : info->size,
            .modifiedTimeBucket = timeBucket(info->modified)};
}

// Adds a folder before its entries and goes down by recursion. The names to skip are tested before
// the refusal of links, so a link with such a name is passed over and does not throw.
void collect(const DirectoryEntry &entry, const QString &path, SyncSide side, KeyedEntries &found,
             const std::stop_token &stop)
{
    throwIfStopped(stop);
    const bool isFolder = entry.kind == FileKind::directory;
    // Folds the whole path, not the last name, so the test for the name file matches only at the
    // root: "a/.brumelo-manager.json" is indexed as any other file.
    const QString key = foldedName(path);
    // As the card has them: a profile's "THUMBS.DB" or "Thumbs.db." would land on the card as the
    // system's "Thumbs.db", and any spelling of the name file would take the place of the card's own.
    if (isSystemMetadataOnCard(entry.name) || (!isFolder && key == u".brumelo-manager.json"))
        return;
    // What an operation has on its way in the profile never goes onto the card.
    if (side == SyncSide::profile && isWorkingName(entry.name))
        return;
    if (entry.kind == FileKind::symbolicLink)
        throw LibraryError(LibraryError::symbolicLink, entry.name);

    if (!isFolder) {
        SyncFileEntry file = describeFile(entry.path, path, side);
        // On the card a working name alone is not enough: a file that is no sync leftover stays an
        // ordinary entry.
        file.isLeftover = side == SyncSide::card && isWorkingName(entry.name) && isSyncLeftover(entry.name);
        found.emplace_back(key, std::move(file));
        return;
    }
    found.emplace_back(key, SyncFileEntry{.path = path, .isDirectory = true});
    for (const DirectoryEntry &child : listDirectory(entry.path))
        collect(child, path + u'/' + child.name, side, found, stop);
}

/// Paths of the index show names in NFC. Two that are the same text there are given with their last
/// names as the disk writes them, so that the refusal can tell them apart.
std::pair<QString, QString> asWritten(const Path &root, const QString &first, const QString &second)
{
    if (first != second)
        return {first, second};
    QStringList parts = first.split(u'/');
    const QString name = parts.takeLast();
    Path folder = root;
    for (const QString &part : parts) {
        const auto entries = listDirectory(folder);
        const auto entry = std::ranges::find(entries, part, &DirectoryEntry::name);
        // The folder may be gone since it was indexed; the names as shown must then do.
        if (entry == entries.end())
            return {first, second};
        folder = entry->path;
    }
    QStringList written;
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        // Compares in the index's form but keeps the disk's bytes: "é" as one code point and as
        // "e" with a combining accent both match, and come out different.
        if (entry.name == name)
            written << toText(entry.path.filename());
    }
    if (written.size() != 2)
        return {first, second};
    const QString parent = parts.isEmpty() ? QString() : parts.join(u'/') + u'/';
    return {parent + written[0], parent + written[1]};
}

} // namespace

SyncIndex indexSyncTree(const Path &root, SyncSide side, const ProgressSink &progress,
                        const std::stop_token &stop)
{
    throwIfStopped(stop);
    const QString label = side == SyncSide::profile ? "Lokales Profil" : "SD-Karte";
    const std::vector<DirectoryEntry> topLevel = listDirectory(root);
    std::vector<KeyedEntries> subtrees(topLevel.size());
    SyncIndex index;
    int fileCount = 0;

    // Each call fills only its own slot of `subtrees`; the index and the file count are touched by
    // `merge` alone.
    const auto read = [&](std::size_t i) { collect(topLevel[i], topLevel[i].name, side, subtrees[i], stop); };
    const auto merge = [&](std::size_t i) {
        for (const auto &[key, entry] : std::exchange(subtrees[i], {})) {
            // A taken key leaves the known entry as it was, so its path can still be named in the
            // error.
            if (const auto [known, isNew] = index.try_emplace(key, entry); !isNew) {
                const auto [first, second] = asWritten(root, known->second.path, entry.path);
                throw SyncError::ambiguousNames(first, second, side == SyncSide::card);
            }
            // Reports at files 1, 128, 256 and so on; folders do not count. With 300 files the
            // last report says 256.
            if (!entry.isDirectory && (++fileCount == 1 || fileCount % 128 == 0))
                progress(formatted(fileCount == 1 ? "%1: Prüfe Dateiinformationen (%2 Datei)"
                                                  : "%1: Prüfe Dateiinformationen (%2 Dateien)",
                                   label, fileCount));
        }
    };
    forEachInParallel(topLevel.size(), read, merge);
    return index;
}

CardEntryStamp stampOfCardEntry(const SyncFileEntry &entry)
{
    // Size and time stay 0, so a folder whose entries changed still equals its earlier stamp.
    if (entry.isDirectory)
        return {.isDirectory = true};
    return {.size = entry.size, .modifiedTimeBucket = entry.modifiedTimeBucket};
}

std::optional<CardEntryStamp> currentCardStamp(const Path &url)
{
    const auto info = fileInfo(url);
    if (!info)
        return std::nullopt;
    if (info->kind == FileKind::directory)
        return CardEntryStamp{.isDirectory = true};
    // Takes size and time just as the card's index does, so an untouched file equals the stamp
    // from `stampOfCardEntry`.
    return CardEntryStamp{.size = info->size, .modifiedTimeBucket = timeBucket(info->modified)};
}

bool isSyncedWithoutPictures(const Path &file)
{
    // Goes by the extension in any case, without opening the file.
    return lowerExtension(file) == u"mp3";
}

} // namespace brumelo
