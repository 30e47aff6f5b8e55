#pragma once

#include "audiofiles/TrackMetadata.h"
#include "library/CardLayout.h"

#include <functional>
#include <set>

namespace brumelo {

/// An MP3 file as a scan found it, with the eleven fields of its tag.
struct MusicTrack : TrackMetadata
{
    /// The track's identity.
    Path url;
    qint64 fileSizeBytes = 0;
    /// In the profile's catalog. On a card that is opened directly, covers stay in the files.
    std::optional<Path> coverURL;
    /// Which file lay at `url` then. Renumbering gives the same path to another one.
    std::optional<FileInfo> file;

    const TrackMetadata &metadata() const { return *this; }

    /// Ignores `file`.
    bool operator==(const MusicTrack &other) const;
};

using MusicTracks = std::vector<MusicTrack>;
using TrackIDs = std::set<Path>;

Paths urlsOf(const MusicTracks &tracks);

/// The title, or the file's stem for a track without one.
QString displayTitle(const MusicTrack &track);

/// Those of `tracks` that `ids` names, in the order of `tracks`.
MusicTracks tracksAmong(const MusicTracks &tracks, const TrackIDs &ids);

/// An entry of a numbered folder that is no track, or one below it, as a scan saw it.
struct SeenEntry
{
    /// From the numbered folder, joined by "/".
    QString path;
    FileKind kind = FileKind::other;
    /// Of a file: a folder is told by what it holds.
    qint64 size = 0;
    FileTime modified;

    bool operator==(const SeenEntry &) const = default;
};

using SeenEntries = std::vector<SeenEntry>;

/// One of the folders "01" to "99".
struct MusicFolder
{
    int number = 0;
    Path url;
    MusicTracks tracks;
    std::optional<QString> customName;
    /// Of its newest track, else of the folder itself.
    QDateTime modifiedAt;
    /// What it held beside its tracks, down to its last subfolder: a command on the whole folder acts
    /// on that as well.
    SeenEntries otherEntries;

    /// The custom name, else the first album among its tracks, else "Ordner 07".
    QString displayName() const;

    bool operator==(const MusicFolder &) const = default;
};

/// "05 · Gute Nacht".
QString numberedTitle(const MusicFolder &folder);

/// "mp3" or "advert", with the box's announcements.
struct SystemMusicFolder
{
    QString name;
    Path url;
    MusicTracks tracks;

    bool operator==(const SystemMusicFolder &) const = default;
};

/// A collection: one subfolder of the archive, identified by its `url`.
struct UnassignedMusicFolder
{
    Path url;
    MusicTracks tracks;
    QDateTime modifiedAt;

    /// For "07 — Hörspiele" these are "Hörspiele" and 7. A name without such a number stays whole.
    QString displayName() const;
    std::optional<int> formerNumber() const;

    bool operator==(const UnassignedMusicFolder &) const = default;
};

/// All that one scan found.
struct LibrarySnapshot
{
    std::vector<MusicFolder> folders;
    std::vector<SystemMusicFolder> systemFolders;
    MusicTracks unassignedTracks;
    std::vector<UnassignedMusicFolder> unassignedFolders;
};

void forEachTrack(const LibrarySnapshot &snapshot, const std::function<void(const MusicTrack &)> &visit);

/// The sum of the tracks' file sizes.
qint64 totalSize(const MusicTracks &tracks);
qint64 totalSize(const LibrarySnapshot &snapshot);

/// A numbered folder, or else the loose tracks of the archive.
struct LibraryImportDestination
{
    std::optional<int> folderNumber;

    static LibraryImportDestination folder(int number) { return {number}; }
    static LibraryImportDestination unassigned() { return {}; }

    bool operator==(const LibraryImportDestination &) const = default;
};

/// Decimal megabytes with one fraction digit and no unit: "1.234,5".
QString formatMegabytes(qint64 bytes);

} // namespace brumelo
