/*
 * Builds the snapshot of a card and, with a profile, of its archive. All folders are listed first,
 * and if working items turn up, they are recovered and everything is listed again. Then the tags
 * are read, the tracks reconciled with the catalog, and the folders moved into the result. An
 * error on the card ends the scan, whereas one in the archive becomes a message and leaves the
 * archive lists empty.
 */
#include "library/scan/Scan.h"

#include "base/Async.h"
#include "base/Text.h"
#include "library/files/Attempt.h"
#include "library/files/FolderNames.h"
#include "library/profiles/ProfileCatalog.h"
#include "library/scan/FolderReading.h"

#include <algorithm>

namespace brumelo {

namespace {

using ScannedFolders = std::vector<ScannedFolder>;

/// The numbered folders in their order, then the system folders, with their tracks listed.
ScannedFolders readCardFolders(const Path &root, std::vector<Leftover> &leftovers,
                               const std::stop_token &stop)
{
    ScannedFolders folders;
    for (const DirectoryEntry &entry : listDirectory(root)) {
        // A numbered name counts only for a directory; a file of that name falls through to the
        // test for working items.
        if (const auto number = folderNumberOf(entry.name); number && entry.kind == FileKind::directory)
            folders.push_back({number, entry.path});
        else if (isWorkingName(entry.name))
            leftovers.push_back({entry.path, entry.kind, std::nullopt});
    }
    for (const char *name : systemFolderNames) {
        // Finds the folder in whatever case the card spells it. One that is missing is left out
        // without an error.
        if (const Path url = childIgnoringCase(root, name); itemExists(url))
            folders.push_back({std::nullopt, url});
    }
    listFolderTracks(folders, stop);
    return folders;
}

/// The archive folder itself, then its collections.
ScannedFolders readArchive(const Path &archive, const std::stop_token &stop)
{
    // The archive itself has to stay at the front, since `addArchiveFolders` takes the first
    // folder for the loose tracks.
    ScannedFolders folders{{std::nullopt, archive}};
    for (const DirectoryEntry &entry : listDirectory(archive)) {
        if (entry.kind == FileKind::directory && !entry.isHidden())
            folders.push_back({std::nullopt, entry.path});
    }
    listFolderTracks(folders, stop);
    return folders;
}

void collectLeftovers(ScannedFolders &folders, std::vector<Leftover> &leftovers)
{
    // Leaves each folder with an empty list, so that no leftover is handed on twice.
    for (ScannedFolder &folder : folders)
        std::ranges::move(std::exchange(folder.leftovers, {}), std::back_inserter(leftovers));
}

/// What the listings found, before the tags are read.
struct Listing
{
    ScannedFolders card;
    ScannedFolders archive;
    std::optional<QString> archiveMessage;
    std::vector<Leftover> leftovers;
};

Listing listAll(const Path &root, const std::optional<CatalogFolders> &profile, const std::stop_token &stop)
{
    Listing listing;
    listing.card = readCardFolders(root, listing.leftovers, stop);
    collectLeftovers(listing.card, listing.leftovers);
    if (profile && itemExists(profile->archive)) {
        // The archive is assigned only once its listing has succeeded, so a failure leaves it
        // empty and sets the message.
        listing.archiveMessage = attempt([&] {
            listing.archive = readArchive(profile->archive, stop);
            collectLeftovers(listing.archive, listing.leftovers);
        });
    }
    return listing;
}

// Takes back the path lent to the catalog, along with the cover and any changed metadata.
void adopt(MusicTrack &track, CatalogTrack reconciled)
{
    // Compared before the metadata is overwritten. A track with a possible picture counts as
    // rewritten even if its metadata is the same, as the file may have changed all the same.
    const bool mayBeRewritten = reconciled.mayHavePicture || reconciled.metadata != track.metadata();
    track.url = std::move(reconciled.url);
    track.coverURL = std::move(reconciled.coverURL);
    if (!mayBeRewritten)
        return;
    static_cast<TrackMetadata &>(track) = std::move(reconciled.metadata);
    // The file info from the tag pass may be out of date by now, so date and size are read anew.
    track.file = targetInfo(track.url);
    track.fileSizeBytes = track.file ? track.file->size : 0;
}

// Hands the tracks of card and archive to the catalog in one list and puts the answers back by
// position.
void reconcile(ScannedFolders &card, ScannedFolders &archive, const CatalogFolders &profile,
               const std::stop_token &stop)
{
    // The paths are lent rather than copied: there are tens of thousands, and each is many allocations.
    std::vector<MusicTrack *> tracks;
    // Runs parallel to `tracks`: the entry at an index belongs to the track at that index.
    std::vector<CatalogTrack> entries;
    for (ScannedFolders *folders : {&card, &archive}) {
        for (ScannedFolder &folder : *folders) {
            for (std::size_t index = 0; index < folder.tracks.size(); ++index) {
                MusicTrack &track = folder.tracks[index];
                tracks.push_back(&track);
                // From here until `adopt`, the track has no usable path. If the reconciling
                // throws, the listing is dropped with the whole scan, so no such track gets out.
                entries.push_back(
                    {std::move(track.url), track.metadata(), {}, bool(folder.mayHavePicture[index])});
            }
        }
    }
    // The result must keep the number and order of the entries, because the loop below matches
    // them by index alone.
    entries = LocalMetadataStore::reconcileTracks(std::move(entries), profile, stop);
    for (std::size_t index = 0; index < tracks.size(); ++index)
        adopt(*tracks[index], std::move(entries[index]));
}

void addCardFolders(LibrarySnapshot &snapshot, ScannedFolders folders, const FolderNames &names)
{
    for (ScannedFolder &folder : folders) {
        if (!folder.number) {
            snapshot.systemFolders.push_back(
                {fileName(folder.url).toLower(), folder.url, std::move(folder.tracks)});
            continue;
        }
        const auto name = names.find(*folder.number);
        snapshot.folders.push_back({*folder.number, folder.url, std::move(folder.tracks),
                                    name != names.end() ? std::optional(name->second) : std::nullopt,
                                    folder.modifiedAt, std::move(folder.otherEntries)});
    }
}

// Names that compare as equal are ordered by path, so that the sort gives the same order on every
// scan.
bool archiveCollectionOrder(const UnassignedMusicFolder &left, const UnassignedMusicFolder &right)
{
    const int order = naturalCompare(left.displayName(), right.displayName());
    return order != 0 ? order < 0 : left.url < right.url;
}

void addArchiveFolders(LibrarySnapshot &snapshot, ScannedFolders folders)
{
    if (folders.empty())
        return;
    snapshot.unassignedTracks = std::move(folders.front().tracks);
    // The first folder's tracks went to the loose ones above, so the collections begin at the
    // second. An archive without collections gives an empty span.
    for (ScannedFolder &folder : std::span(folders).subspan(1))
        snapshot.unassignedFolders.push_back({folder.url, std::move(folder.tracks), folder.modifiedAt});
    std::ranges::sort(snapshot.unassignedFolders, archiveCollectionOrder);
}

} // namespace

ScanResult readSnapshot(const Path &root, const std::optional<CatalogFolders> &profile,
                        const ProgressSink &progress, const std::stop_token &stop)
{
    ScanResult result;
    Listing listing = listAll(root, profile, stop);
    if (!listing.leftovers.empty()) {
        // Only after a crash, so a card without leftovers is read no more than before.
        progress(recoveringProgress);
        // The archive takes part in the recovery only if it exists and its listing succeeded.
        const auto archive = profile && !listing.archiveMessage && itemExists(profile->archive)
                                 ? std::optional(profile->archive)
                                 : std::nullopt;
        result.recovered =
            recoverLeftovers(listing.leftovers, root, archive, ProfileCatalog::ofFolders(profile));
        // The recovery may have moved or removed items, so the first listing no longer holds. What
        // this one still finds is not recovered a second time in the same scan.
        listing = listAll(root, profile, stop);
    }
    loadFolderTracks(listing.card, progress, stop);
    if (!listing.archiveMessage)
        listing.archiveMessage = attempt([&] { loadFolderTracks(listing.archive, progress, stop); });
    // A failure while reading tags can leave the tracks half filled. Clearing them keeps them out
    // of both the catalog and the snapshot.
    if (listing.archiveMessage)
        listing.archive.clear();
    result.archiveMessage = std::move(listing.archiveMessage);
    if (profile) {
        // Last chance to stop before the catalog work, which may rewrite files.
        throwIfStopped(stop);
        progress("Lade lokale Metadaten und Cover…");
        reconcile(listing.card, listing.archive, *profile, stop);
    }
    addCardFolders(result.snapshot, std::move(listing.card), readFolderNames(root));
    addArchiveFolders(result.snapshot, std::move(listing.archive));
    return result;
}

} // namespace brumelo
