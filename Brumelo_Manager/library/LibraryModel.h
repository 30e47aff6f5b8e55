#pragma once

#include "base/SerialQueue.h"
#include "library/LibraryError.h"
#include "library/model/LibraryPlace.h"
#include "library/model/LibraryState.h"
#include "library/profiles/StorageLocations.h"

#include <stop_token>

namespace brumelo {

class RewriteLog;
struct ScanResult;

/// An import's destination, fixed to the library that was open when it was resolved.
struct ImportTarget
{
    LibraryImportDestination destination;
    Path folder;
    std::optional<LibraryProfile> profile;
    LibraryPlace place;
};

/// A file, in the library or not, as it was when the user chose it.
struct ChosenFile
{
    Path url;
    FileInfo file;
};

using MetadataChanges = std::vector<std::pair<MusicTrack, TrackMetadata>>;

/// The open card or profile: its state (see `LibraryState`) and the commands that change it.
///
/// A command takes the lists and the selection as they are when it is called, and then waits for its
/// turn in `queue`. A track that is no longer the file that the scan saw makes it throw `trackChanged`
/// and rescan. When its task ends, the rescan has only begun; see `scanFinished`.
class LibraryModel : public LibraryState
{
    Q_OBJECT

public:
    /// Loads the profiles, reopens the last one, and watches `volumeService()`.
    explicit LibraryModel(QObject *parent = nullptr);
    ~LibraryModel() override;

    /// Whatever changes the library's files takes its turn here, and so does a scan. Never await a
    /// command or `scanFinished` while holding a turn.
    SerialQueue &queue() { return m_queue; }

    // Opening and scanning. These return at once.
    void openRoot(Path root);
    void selectProfile(QUuid id);
    void reload();
    void reloadProfileIndex();
    void refreshVolumes();
    void refreshArchiveNameWarning();

    /// Ends when `isLoading` is false.
    Task<> scanFinished();

    /// The active profile's archive, created if need be. Throws when it cannot be written.
    Path writableArchiveURL();

    /// Read from the disk at each call.
    std::vector<int> freeFolderNumbers() const;

    // Profiles.
    /// An empty library, or a copy of the card at `source`, in the common store or in a place that the
    /// user chose. Opens the new profile.
    Task<> createProfile(QString name, std::optional<Path> source = {},
                         std::optional<ChosenFolder> storageBase = {}, std::stop_token stop = {});
    Task<> renameProfile(QUuid id, QString name);
    Task<> deleteProfile(QUuid id);

    /// Saves profiles.json with this record in place of the one with its id, and only then publishes it.
    void updateProfile(const LibraryProfile &changed);

    /// Publishes profiles whose index is already written.
    using LibraryState::setProfiles;

    // Importing. The sources are only read.
    ImportTarget resolveImportTarget(LibraryImportDestination destination);
    Task<> importFiles(Paths sources, LibraryImportDestination destination);
    /// `progress` hears what it does: converting, and then writing into the library.
    Task<> importFiles(Paths sources, ImportTarget target, ProgressSink progress = {});

    // Tracks of the view that is shown. Numbered folders are left without gaps.
    Task<> deleteTracks(TrackIDs ids);
    Task<> moveTracksToArchive(TrackIDs ids);
    Task<> assignTracksToFolder(TrackIDs ids, int number);
    Task<> moveTrack(int from, int to);
    /// Negative is up, positive is down.
    Task<> moveSelectedTracks(int direction);

    /// Moves these very files to the Trash, also after they were renumbered within their folders, and
    /// closes the gaps that tracks of a library leave. Skips a file that is gone or that the Trash
    /// refuses. Gives the `url` of each chosen file that went.
    Task<Paths> trashFiles(std::vector<ChosenFile> files);

    // Numbered folders.
    Task<> createFolder();
    Task<> renameFolder(int number, QString name);
    Task<> deleteFolder(int number);
    Task<> archiveFolder(int number);

    /// Makes a collection the folder `target`. With `occupantNumber`, the folder that is there moves to
    /// that number first. Gives false when the collection could not go to the Trash and stays.
    Task<bool> restoreArchiveFolder(UnassignedMusicFolder collection, int target,
                                    std::optional<int> occupantNumber = {});

    // Tags and covers. The first failure ends each of them. A `MusicTrack` stays valid through these
    // writes, but not through renumbering; one without `file` stands for whatever lies at its path.
    Task<> writeMetadata(MetadataChanges changes, bool reloadAfterwards);
    Task<> writeTrackMetadata(TrackMetadata metadata, MusicTrack track, bool reloadAfterwards);
    /// Keeps all other fields as the file holds them when its turn comes. Rescans.
    Task<> writeTrackField(MusicTrack track, TrackMetadata::Field field, QString value);
    Task<> setCover(QByteArray image, QString mimeType, MusicTracks tracks);

    /// Runs `work`, which gives the track's file new content, in its turn. Does not rescan.
    Task<> rewriteTrack(MusicTrack track, std::function<void()> work);

    /// Whether the file at the track's path is still that track. Examines the disk.
    bool isUnchanged(const MusicTrack &track) const;

    // A card that is opened directly. Cleaning does not rescan.
    Task<CleanPreview> computeCleanPreview();
    Task<CleanCardResult> cleanCard();
    Task<> ejectCard();

signals:
    /// A scan brought back tracks that a crash had left in working folders, or copies that a killed move
    /// left could not go; the text says how many and where.
    void leftoversRecovered(const QString &text);

    /// A command that renames or removes tracks was called, and `isRearranging` holds. What is written
    /// in answer, such as the text of an open cell editor, takes its turn before that command.
    void aboutToRearrange();

    /// Its turn has come: these paths are about to name other files, or none.
    void aboutToMoveTracks(const brumelo::Paths &urls);

    /// Files on the card have to be closed now.
    void aboutToEject(const brumelo::Path &root);

    /// The card that was opened directly has gone from its mount point, and is closed.
    void cardRemoved();

private:
    /// What a crash left beside the stores and in the temporary folder.
    Task<> removeLeftoversOfEarlierRuns();
    /// Removes the copies that storage moves left where no start looks, or names them in the status line.
    Task<> settleMoveCopies();
    /// The profiles, or nothing while their index cannot be read.
    std::optional<LibraryProfiles> readIndex() const;
    void handleVolumeChange();
    void open(Path root, std::optional<QUuid> profileID);
    void close();
    /// Closes the card at `root`, if it is still open, as if it had been ejected.
    void closeRemovedCard(const Path &root);
    LibraryPlace openPlace() const;
    /// Throws `CardRemoved`, and closes the card, when `place` has gone or another card has taken it.
    Task<> requirePlace(LibraryPlace place);
    void cancelScan();
    Task<> runScanTask(Path root, std::stop_token stop);
    void applySnapshot(ScanResult result);
    Task<> runVolumeScanTask(std::stop_token stop);
    Task<> refreshVolumeCapacities();

    void storeProfiles(LibraryProfiles profiles);
    const Path &requiredRoot(LibraryError::Case otherwise) const;
    /// Why no library, or another one, is open: `otherwise`, unless the card was found gone.
    LibraryError closedLibrary(LibraryError::Case otherwise) const;
    const MusicFolder &requiredFolder(int number) const;
    /// Null while the archive is shown, even when a folder is still selected.
    const MusicFolder *shownFolder() const;

    /// Emits `aboutToRearrange`. `isRearranging` holds while a copy lives, and then until the rescan
    /// that the command starts when it lets go has ended.
    using RearrangeGuard = std::shared_ptr<void>;
    [[nodiscard]] RearrangeGuard beginRearranging();
    void settleRearrangement();

    /// Runs `work` in its turn, provided that the `chosen` tracks are unchanged and the library that
    /// was open when it was called, or `place`, is still there. `activity` names it meanwhile.
    Task<> change(QString activity, MusicTracks chosen, std::function<void()> work, Paths moving = {},
                  std::optional<LibraryPlace> place = {});
    /// The same for work that renames or removes the tracks `moving`.
    Task<> rearrange(QString activity, MusicTracks chosen, Paths moving, std::function<void()> work,
                     std::optional<LibraryPlace> place = std::nullopt);
    Task<> reorder(int number, Path folder, MusicTracks order);
    Task<> deleteFolderTracks(MusicFolder folder, TrackIDs ids);
    Task<> deleteArchiveTracks(TrackIDs ids);
    void finishTrackCommand();

    /// What a clean of the open root would remove, and the volume that it lies on.
    struct CountedEntries
    {
        CleanPreview preview;
        std::optional<QString> volumeUUID;
    };
    Task<CountedEntries> countForeignEntries(Path root);
    void publishCleanPreview(const CountedEntries &counted);

    SerialQueue m_queue;
    std::shared_ptr<RewriteLog> m_rewrites;
    std::stop_source m_scanTask;
    std::stop_source m_volumeScanTask;
    /// That of the card that is opened directly.
    std::optional<FileSystemIdentity> m_cardFileSystem;
    /// That of the volume whose entries `cleanPreview` counts.
    std::optional<QString> m_cleanPreviewVolumeUUID;
    int m_rearrangements = 0;
    /// From when the card that was opened directly was found gone until another library opens: a
    /// command that the user gave for it says so.
    bool m_isCardRemoved = false;
};

} // namespace brumelo
