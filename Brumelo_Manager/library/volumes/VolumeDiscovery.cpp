/*
 * Lists the mounted volumes and judges from their folder names and contents how much each
 * resembles a card. `discoverMountedVolumes` turns each volume of the service into a
 * `BrumeloMountedVolume` through `makeMountedVolume`, which classifies it and then has
 * `refreshedCapacities` fill in the sizes. Nothing is cached here, so each call reads the folders
 * and asks the service anew.
 */
#include "library/volumes/VolumeDiscovery.h"

#include "base/Text.h"
#include "library/CardLayout.h"
#include "platform/files/FileInfo.h"

#include <algorithm>

namespace brumelo {

namespace {

// Lets the `FileError` of a folder that cannot be listed pass; `classifyVolume` catches it.
std::vector<DirectoryEntry> visibleEntries(const Path &folder)
{
    auto entries = listDirectory(folder);
    std::erase_if(entries, std::mem_fn(&DirectoryEntry::isHidden));
    return entries;
}

bool folderContainsMP3(const Path &folder)
{
    return std::ranges::any_of(visibleEntries(folder), [](const DirectoryEntry &entry) {
        return lowerExtension(entry.path) == "mp3";
    });
}

bool isNumberedFolderWithTrack(const DirectoryEntry &folder)
{
    return folderNumberOf(folder.name)
           && std::ranges::any_of(listDirectory(folder.path), isTrackFileName, &DirectoryEntry::name);
}

BrumeloVolumeMatch classifyFolders(const std::vector<DirectoryEntry> &folders)
{
    // The folder's name is lowered before the comparison, so "MP3" is found too, while `name`
    // itself must be given in lower case.
    const auto holdsAnnouncements = [&](const QString &name) {
        const auto folder = std::ranges::find(
            folders, name, [](const DirectoryEntry &entry) { return entry.name.toLower(); });
        return folder != folders.end() && folderContainsMP3(folder->path);
    };
    const bool hasMP3 = holdsAnnouncements("mp3");
    const bool hasAdvert = holdsAnnouncements("advert");
    if (hasMP3 && hasAdvert)
        return BrumeloVolumeMatch::likely;
    // Numbered folders are opened only when neither announcement folder matched, which spares
    // reading them. With audio in "mp3" but none in "advert", the result is `possible` at once.
    if (hasMP3 || hasAdvert || std::ranges::any_of(folders, isNumberedFolderWithTrack))
        return BrumeloVolumeMatch::possible;
    return BrumeloVolumeMatch::notRecognized;
}

QString displayName(const Volume &volume)
{
    if (!isBlank(volume.label))
        return volume.label.trimmed();
    return volume.mountPoint == "/" ? "/" : fileName(volume.mountPoint);
}

} // namespace

std::vector<BrumeloMountedVolume> discoverMountedVolumes()
{
    std::vector<BrumeloMountedVolume> volumes;
    for (const Volume &volume : volumeService().mountedVolumes())
        volumes.push_back(makeMountedVolume(volume));
    // Relies on the order of the enumerators: a `likely` volume "Z" comes before a `possible` one
    // "A".
    std::ranges::sort(volumes, [](const auto &left, const auto &right) {
        return left.match != right.match ? left.match < right.match : naturalLess(left.name, right.name);
    });
    return volumes;
}

BrumeloMountedVolume makeMountedVolume(const Volume &volume)
{
    return refreshedCapacities({
        .url = volume.mountPoint,
        .name = displayName(volume),
        .match = classifyVolume(volume.mountPoint),
        .volumeUUID = volume.uuid,
        .isRemovable = volume.isRemovable,
        .disk = volume.disk,
    });
}

Paths mountPointsOnDiskOf(const BrumeloMountedVolume &volume)
{
    Paths mountPoints{volume.url};
    // Two unknown disks would compare equal below and make unrelated volumes look like neighbours.
    if (volume.disk.isEmpty())
        return mountPoints;
    for (const Volume &other : volumeService().mountedVolumes()) {
        if (other.disk == volume.disk && other.mountPoint != volume.url)
            mountPoints.push_back(other.mountPoint);
    }
    return mountPoints;
}

BrumeloVolumeMatch classifyVolume(const Path &root)
{
    // One unreadable folder decides for the whole volume: if "mp3" holds audio but "advert" cannot
    // be listed, the result is `unreadable`, not `possible`.
    try {
        auto folders = visibleEntries(root);
        std::erase_if(folders, [](const DirectoryEntry &entry) { return entry.kind != FileKind::directory; });
        return classifyFolders(folders);
    } catch (const FileError &) {
        return BrumeloVolumeMatch::unreadable;
    }
}

BrumeloMountedVolume refreshedCapacities(BrumeloMountedVolume volume)
{
    // Cleared first, so that a failed query does not leave an outdated free size behind.
    volume.availableCapacity.reset();
    if (const auto capacity = volumeService().capacity(volume.url)) {
        volume.totalCapacity = capacity->total;
        volume.availableCapacity = capacity->available;
    }
    return volume;
}

} // namespace brumelo
