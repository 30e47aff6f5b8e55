/*
 * Works out what to show for the records of a scan and how many bytes their tracks take. Names
 * fall back step by step, from a custom name or tag to something built from the number or the
 * path. The walk over the four lists of a snapshot exists once, in forEachTrack(), and the
 * snapshot's total size rests on it.
 */
#include "library/LibraryRecords.h"

#include "base/Text.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace brumelo {

namespace {

// Has to match what ArchiveNames::archiveCollectionURL() puts between number and title, spaces
// included, or former numbers are no longer found.
constexpr QStringView numberSeparator = u" — ";

} // namespace

bool MusicTrack::operator==(const MusicTrack &other) const
{
    return url == other.url && fileSizeBytes == other.fileSizeBytes && coverURL == other.coverURL
           && metadata() == other.metadata();
}

Paths urlsOf(const MusicTracks &tracks)
{
    Paths urls;
    std::ranges::transform(tracks, std::back_inserter(urls), &MusicTrack::url);
    return urls;
}

QString displayTitle(const MusicTrack &track)
{
    return track.title.isEmpty() ? fileStem(track.url) : track.title;
}

MusicTracks tracksAmong(const MusicTracks &tracks, const TrackIDs &ids)
{
    MusicTracks found;
    std::ranges::copy_if(tracks, std::back_inserter(found),
                         [&](const MusicTrack &track) { return ids.contains(track.url); });
    return found;
}

QString MusicFolder::displayName() const
{
    // Only the presence of a custom name is tested, so an empty one is shown as well.
    if (customName)
        return *customName;
    const auto named =
        std::ranges::find_if(tracks, [](const MusicTrack &track) { return !track.album.isEmpty(); });
    return named != tracks.end() ? named->album : "Ordner " + numberedFolderName(number);
}

QString numberedTitle(const MusicFolder &folder)
{
    return formatted("%1 · %2", numberedFolderName(folder.number), folder.displayName());
}

QString UnassignedMusicFolder::displayName() const
{
    const QString name = fileName(url);
    // In "07 — Hörspiele" the separator starts at 2 and is 3 long, so the name is cut from 5 on.
    // Asking formerNumber() first keeps "Lieder — Abend" whole.
    return formerNumber() ? name.mid(name.indexOf(numberSeparator) + numberSeparator.size()) : name;
}

std::optional<int> UnassignedMusicFolder::formerNumber() const
{
    const QString name = fileName(url);
    const qsizetype end = name.indexOf(numberSeparator);
    // A name without the separator gives -1 and one that begins with it gives 0; neither has a
    // number in front.
    const auto number = end > 0 ? parseInteger(name.first(end)) : std::nullopt;
    return number && isFolderNumber(*number) ? std::optional(int(*number)) : std::nullopt;
}

void forEachTrack(const LibrarySnapshot &snapshot, const std::function<void(const MusicTrack &)> &visit)
{
    const auto visitFolders = [&](const auto &folders) {
        // std::cref spares a copy of the std::function for each folder.
        for (const auto &folder : folders)
            std::ranges::for_each(folder.tracks, std::cref(visit));
    };
    visitFolders(snapshot.folders);
    visitFolders(snapshot.systemFolders);
    std::ranges::for_each(snapshot.unassignedTracks, std::cref(visit));
    visitFolders(snapshot.unassignedFolders);
}

qint64 totalSize(const MusicTracks &tracks)
{
    // The start value sets the type of the sum: with a plain 0 it would be an int and overflow
    // beyond about 2 GB.
    return std::accumulate(tracks.begin(), tracks.end(), qint64(0),
                           [](qint64 sum, const MusicTrack &track) { return sum + track.fileSizeBytes; });
}

qint64 totalSize(const LibrarySnapshot &snapshot)
{
    qint64 size = 0;
    forEachTrack(snapshot, [&](const MusicTrack &track) { size += track.fileSizeBytes; });
    return size;
}

QString formatMegabytes(qint64 bytes)
{
    // A negative size counts as 0. The default locale chooses the separators for 1,234,500,000
    // bytes, which become 1234.5.
    return QLocale().toString(double(std::max<qint64>(bytes, 0)) / 1'000'000, 'f', 1);
}

} // namespace brumelo
