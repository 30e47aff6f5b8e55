/*
 * Finds what does not belong on a card and deletes it. The preview from listForeignEntries() binds
 * removeForeignEntries(): it names the entries to delete and the music in them, and an entry found
 * to hold other music is kept. Ordinary entries go first, then the folders are renumbered, then
 * the metadata folders go, and at last the touched folders are flushed. The root is not checked
 * again on the way, so requireCleanableRoot() has to come before.
 */
#include "library/cleaning/Cleaning.h"

#include "base/Async.h"
#include "base/Text.h"
#include "library/CardLayout.h"
#include "library/LibraryError.h"
#include "library/cleaning/MayHoldMusic.h"
#include "library/files/Attempt.h"
#include "library/files/FolderFiles.h"
#include "library/files/FolderNames.h"
#include "library/files/Numbering.h"
#include "library/profiles/StorageLocations.h"
#include "library/volumes/BrumeloDiskFormatterClient.h"
#include "library/volumes/VolumeDiscovery.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/host/Locations.h"

#include <algorithm>

namespace brumelo {

namespace {

// Named on its own because removeForeignEntries() tries only this folder again with administrator
// rights.
constexpr auto spotlightFolderName = ".Spotlight-V100";

/// macOS can create these again at any moment, so they go last.
constexpr std::array metadataFolderNames{spotlightFolderName, ".fseventsd"};

bool contains(const auto &list, const auto &value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// The drive on which the user keeps profiles or archives is as removable as a card.
bool holdsProtectedPlace(const Path &root, const LibraryProfiles &profiles)
{
    Paths places{homeFolder(), profilesRootURL(profileStorageBaseURL())};
    std::ranges::transform(profiles, std::back_inserter(places), profileFolderURL);
    if (const auto base = unassignedStorageBaseURL())
        places.push_back(archivesRootURL(*base));
    // A root is refused if a place lies within it, not the other way round: a home folder rules
    // out the folder above it, but not a subfolder such as its "Musik". Both paths are resolved so
    // that a link cannot hide the relation.
    return std::ranges::any_of(places, [&](const Path &place) {
        return itemExists(place) && isWithin(resolved(place), resolved(root));
    });
}

bool belongsAtRoot(const QString &name)
{
    // System folders are compared in folded form, so "MP3" is kept like "mp3".
    return folderNumberOf(name) || name == folderNamesFileName
           || contains(systemFolderNames, foldedName(name));
}

bool belongsInFolder(const DirectoryEntry &entry)
{
    // A renumbering that was cut short leaves the only copy of its tracks in its staging folder.
    return isTrackFileName(entry.name)
           || (entry.name.startsWith(renumberStagingPrefix) && !holdsNoContent(entry.path));
}

/// Also a link that leads nowhere is there. What cannot be examined may be there too.
bool isPresent(const Path &url)
{
    std::optional<FileInfo> info;
    // attempt() gives a value only if fileInfo() threw. Counting that as present makes
    // removeEntry() report `stillPresent` instead of a deletion that nobody could confirm.
    const bool isUnknown = attempt([&] { info = fileInfo(url); }).has_value();
    return isUnknown || info.has_value();
}

CleanItemStatus removeEntry(const Path &url)
{
    try {
        removeItem(url);
        return {isPresent(url) ? CleanItemStatus::stillPresent : CleanItemStatus::deleted};
    } catch (const FileError &error) {
        // The two kinds are kept apart because removeForeignEntries() acts on `permissionDenied`.
        return {error.isPermissionDenied() ? CleanItemStatus::permissionDenied : CleanItemStatus::failed,
                error.message()};
    }
}

/// Whether every file at or below `url` that may hold music is one that the question named. The run
/// leaves nothing open on the card between two entries, so a copy of it for a second box, which has its
/// volume UUID, can take its place meanwhile with other music under the names that go.
bool holdsOnlyNamedMusic(const Path &url, const Path &root, const QSet<QString> &named)
{
    const auto info = fileInfo(url);
    // An entry that is gone has no music to lose.
    if (!info)
        return true;
    // Has to come out exactly as listForeignEntries() built it, because the paths are compared as
    // text: "Hörspiele" for an entry at the root, "05/Lied.flac" for one in folder "05".
    const QString shownPath =
        url.parent_path() == root ? fileName(url) : fileName(url.parent_path()) + '/' + fileName(url);
    return std::ranges::all_of(filesThatMayHoldMusic({url, fileName(url), info->kind}, shownPath),
                               [&](const QString &file) { return named.contains(file); });
}

CleanItemStatus removeNamedEntry(const Path &url, const Path &root, const QSet<QString> &named)
{
    bool isNamed = false;
    // If the check itself fails, the entry stays, since it might hold music that the question did
    // not name.
    if (const auto failure = attempt([&] { isNamed = holdsOnlyNamedMusic(url, root, named); }))
        return {CleanItemStatus::failed, *failure};
    if (!isNamed)
        return {CleanItemStatus::failed, LibraryError(LibraryError::cardChanged).message()};
    return removeEntry(url);
}

CleanCardResult removeOrdinaryEntries(const CleanRequest &request)
{
    CleanCardResult result;
    const QStringList &music = request.preview.mayHoldMusic;
    const QSet<QString> named(music.begin(), music.end());
    for (const Path &url : request.preview.removeURLs) {
        // The name alone is not enough: a ".fseventsd" inside a numbered folder has to go here,
        // because the later step looks only at the root.
        const bool goesLast =
            contains(metadataFolderNames, fileName(url)) && url == request.root / url.filename();
        if (!goesLast)
            result.items.push_back({url, removeNamedEntry(url, request.root, named)});
    }
    for (const Path &folder : request.folders) {
        // A folder that fails adds one error, and the ones after it are still renumbered.
        if (const auto failure = attempt([&] { renumberFolderTracks(folder, request.catalog); }))
            result.operationErrors << formatted("%1: Tracks konnten nicht neu nummeriert werden: %2",
                                                fileName(folder), *failure);
    }
    return result;
}

// A folder that is there is removed even if the preview did not list it, as it may have been
// created since. One that is gone counts as deleted if the preview listed it, and otherwise gives
// no item at all.
std::optional<CleanItemStatus> removeMetadataFolder(const Path &url, const CleanPreview &preview)
{
    if (isPresent(url))
        return removeEntry(url);
    return contains(preview.removeURLs, url) ? std::optional(CleanItemStatus{CleanItemStatus::deleted})
                                             : std::nullopt;
}

Task<CleanItemStatus> removeAsAdministrator(Path url, BrumeloMountedVolume card, QString refusal)
{
    try {
        co_await BrumeloDiskFormatterClient::removeProtectedSystemDirectory(fileName(url), card);
    } catch (const std::exception &error) {
        // The refusal that led to this attempt is kept in the text, behind the newer error, so
        // that neither cause is lost.
        co_return {CleanItemStatus::permissionDenied,
                   formatted("%1 Ursprünglicher Dateisystemfehler: %2", messageOf(error), refusal)};
    }
    co_return {isPresent(url) ? CleanItemStatus::stillPresent : CleanItemStatus::deletedWithAdministrator};
}

} // namespace

void requireCleanableRoot(const Path &root, bool isOpenedDirectly, const LibraryProfiles &profiles)
{
    const auto isCard = [&] {
        const auto volume = volumeService().volumeAt(root);
        return (volume && volume->isRemovable)
               || BrumeloMountedVolume{.match = classifyVolume(root)}.looksLikeCard();
    };
    // The test for a card comes last, so volumes are examined only for a folder that was opened
    // directly. The protected places count in either case.
    if (holdsProtectedPlace(root, profiles) || (isOpenedDirectly && !isCard()))
        throw LibraryError(LibraryError::noCard);
}

CleanPreview listForeignEntries(const Path &root, const Paths &folders)
{
    CleanPreview preview;
    // Each entry adds one name and one path, but any number of music files: none for a text file,
    // perhaps hundreds for a folder.
    const auto add = [&preview](const DirectoryEntry &entry, const QString &shownPath, QStringList &names) {
        names << entry.name;
        preview.removeURLs.push_back(entry.path);
        preview.mayHoldMusic << filesThatMayHoldMusic(entry, shownPath);
    };
    for (const DirectoryEntry &entry : listDirectory(root)) {
        if (!belongsAtRoot(entry.name))
            add(entry, entry.name, preview.rootItems);
    }
    for (const Path &folder : folders) {
        for (const DirectoryEntry &entry : listDirectory(folder)) {
            if (!belongsInFolder(entry))
                add(entry, fileName(folder) + '/' + entry.name, preview.malformedFiles);
        }
    }
    return preview;
}

Task<CleanCardResult> removeForeignEntries(CleanRequest request)
{
    CleanCardResult result = co_await inBackground([=] { return removeOrdinaryEntries(request); });

    for (const QString name : metadataFolderNames) {
        const Path url = request.root / name;
        auto status = co_await inBackground([=] { return removeMetadataFolder(url, request.preview); });
        // The second attempt replaces the status of the first, so the folder still gives a single
        // item. Without a card in the request the refusal stands.
        if (status && status->kind == CleanItemStatus::permissionDenied && name == spotlightFolderName
            && request.card)
            status = co_await removeAsAdministrator(url, *request.card, status->reason);
        if (status)
            result.items.push_back({url, *status});
        // Looks through all items, so a folder of this name that was listed inside a numbered
        // folder counts too, whatever its status.
        if (std::ranges::any_of(result.items,
                                [&](const CleanItemResult &item) { return fileName(item.url) == name; }))
            result.systemFoldersMayReappear << name;
    }

    Changes changes{request.root};
    // A removal changes the folder that held the entry, so the parent is what needs flushing.
    for (const CleanItemResult &item : result.items)
        changes.folder(item.url.parent_path());
    // A failed flush makes the result incomplete even if each item was deleted.
    if (const auto failure = co_await inBackground([=] { return attempt([&] { changes.flush(); }); }))
        result.operationErrors << *failure;
    co_return result;
}

} // namespace brumelo
