#pragma once

#include "library/LibraryProfile.h"
#include "library/LibraryRecords.h"
#include "library/cleaning/CleanRecords.h"
#include "library/transfer/ProgressReporter.h"
#include "library/volumes/BrumeloMountedVolume.h"

#include <QObject>

namespace brumelo {

/// What `LibraryModel` publishes. Every signal comes after its change.
///
/// References and pointers into the lists last until the next `contentsChanged` or `profilesChanged`;
/// copy what must outlive a `co_await`.
class LibraryState : public QObject
{
    Q_OBJECT

public:
    /// A card's root, or the active profile's "Card Contents"; nothing while no library is open.
    const std::optional<Path> &rootURL() const { return m_rootURL; }
    const std::optional<QUuid> &activeProfileID() const { return m_activeProfileID; }
    std::optional<LibraryProfile> activeProfile() const;

    /// Sorted by name.
    const LibraryProfiles &profiles() const { return m_profiles; }
    std::optional<LibraryProfile> profile(const QUuid &id) const;

    /// Throws `profileNotFound`.
    LibraryProfile requiredProfile(const QUuid &id) const;

    /// Throws `profileStorageUnavailable` while the index cannot be read. The list is empty then, and
    /// saving or moving it would lose every profile.
    void requireProfileStorage() const;

    const std::optional<QString> &profileStorageError() const { return m_profileStorageError; }
    const std::optional<QString> &unassignedStorageError() const { return m_unassignedStorageError; }
    const std::optional<QString> &archivePathMigrationWarning() const
    {
        return m_archivePathMigrationWarning;
    }
    void setProfileStorageError(std::optional<QString> text);
    void setUnassignedStorageError(std::optional<QString> text);

    // The last scan of the open root; empty until there was one.
    const std::vector<MusicFolder> &folders() const { return m_contents.folders; }
    const std::vector<SystemMusicFolder> &systemFolders() const { return m_contents.systemFolders; }
    const MusicTracks &unassignedTracks() const { return m_contents.unassignedTracks; }
    const std::vector<UnassignedMusicFolder> &unassignedFolders() const
    {
        return m_contents.unassignedFolders;
    }
    /// Null when there is none.
    const MusicFolder *folder(int number) const;

    bool isLoading() const { return m_scan.isLoading; }
    const std::optional<QString> &scanError() const { return m_scan.error; }
    /// What could not be read when there is a `scanError`: the profile's store or the card.
    QString scanFailureTitle() const;
    const std::optional<qint64> &librarySizeBytes() const { return m_scan.sizeBytes; }
    const QString &scanProgress() const { return m_scanProgress; }

    // What is shown. Any change of it, or of the root, empties `selectedTrackIDs`.
    const std::optional<int> &selectedFolder() const { return m_view.folder; }
    const std::optional<QString> &selectedSystemFolderName() const { return m_view.systemFolderName; }
    bool isShowingUnassigned() const { return m_view.isShowingUnassigned; }
    const std::optional<Path> &selectedUnassignedFolderID() const { return m_view.collection; }

    /// Each selects one thing and clears the others. Without a collection, the loose tracks are shown.
    void showFolder(std::optional<int> number);
    void showSystemFolder(const QString &name);
    void showArchive(std::optional<Path> collection = {});

    /// Switches between the archive and the card's folders, and keeps what is selected in both.
    void setShowingUnassigned(bool isShowing);

    /// Null when there is none. A folder can stay selected while the archive is shown.
    const MusicFolder *selectedMusicFolder() const;
    const SystemMusicFolder *selectedSystemFolder() const;
    const UnassignedMusicFolder *selectedUnassignedFolder() const;
    const MusicTracks &visibleTracks() const;

    const TrackIDs &selectedTrackIDs() const { return m_selectedTrackIDs; }
    void setSelectedTrackIDs(TrackIDs ids);

    const std::vector<BrumeloMountedVolume> &mountedVolumes() const { return m_mountedVolumes; }
    bool isDiscoveringVolumes() const { return m_isDiscoveringVolumes; }

    /// The mounted volume whose very root is opened directly, and the same if it is removable.
    std::optional<BrumeloMountedVolume> openVolume() const;
    std::optional<BrumeloMountedVolume> openRemovableCard() const;
    bool isRemovableCardOpen() const { return openRemovableCard().has_value(); }

    const std::optional<CleanPreview> &cleanPreview() const { return m_cleanPreview; }

    /// From the call of a command that renames or removes tracks until the rescan after it has ended.
    /// Meanwhile the lists may still name files that are gone or renumbered, and a command on them
    /// would only be refused.
    bool isRearranging() const { return m_isRearranging; }

    /// A sync, recovery, storage move, card copy or restore is running.
    bool isSyncing() const { return m_syncCount > 0; }
    const QString &syncProgress() const { return m_syncProgress; }
    void setSyncProgress(const QString &text);

    /// `isSyncing` holds while a copy of any such guard lives; after the last, `syncProgress` is empty.
    using SyncGuard = std::shared_ptr<void>;
    [[nodiscard]] SyncGuard beginSync(const QString &progress);

    /// Throws `profileStorageBusy` while `isSyncing`.
    void requireNotSyncing() const;

    /// Passes the texts of background work on to `syncProgress`.
    LibrarySyncProgressReporter syncProgressReporter();

    /// What the command that was begun last of those that are still running is doing, such as
    /// "Lösche 2 Tracks…", else the `syncProgress` of a sync or a move of the storage; empty while none runs.
    /// A command names itself once its turn has come.
    const QString &activity() const;

    /// The text stands in `activity` while a copy of the guard lives.
    using ActivityGuard = std::shared_ptr<void>;
    [[nodiscard]] ActivityGuard beginActivity(const QString &text);

signals:
    /// `rootURL` or `activeProfileID`. The lists are empty when the root is another.
    void rootChanged();
    void profilesChanged();
    /// The two storage errors or the archive warning.
    void storageProblemsChanged();
    /// The four lists: after every scan, a folder's renaming, and a change of the root.
    void contentsChanged();
    /// `isLoading`, `scanError` or `librarySizeBytes`.
    void scanStateChanged();
    void scanProgressChanged();
    /// The selected folder, system folder or collection, or `isShowingUnassigned`.
    void viewChanged();
    void selectedTrackIDsChanged();
    /// `mountedVolumes` or `isDiscoveringVolumes`.
    void volumesChanged();
    void cleanPreviewChanged();
    void isRearrangingChanged();
    void isSyncingChanged();
    void syncProgressChanged();
    void activityChanged();

protected:
    struct View
    {
        std::optional<int> folder;
        std::optional<QString> systemFolderName;
        bool isShowingUnassigned = false;
        std::optional<Path> collection;

        bool operator==(const View &) const = default;
    };

    struct ScanState
    {
        bool isLoading = false;
        std::optional<QString> error;
        std::optional<qint64> sizeBytes;

        bool operator==(const ScanState &) const = default;
    };

    using QObject::QObject;

    const LibrarySnapshot &contents() const { return m_contents; }
    const View &view() const { return m_view; }
    void setView(View view);
    void setRoot(std::optional<Path> root, std::optional<QUuid> profileID);
    void setProfiles(LibraryProfiles profiles);
    void setArchivePathMigrationWarning(std::optional<QString> text);
    void setScanState(ScanState state);
    void setScanProgress(const QString &text);
    void setVolumes(std::vector<BrumeloMountedVolume> volumes, bool isDiscovering);
    void setCleanPreview(std::optional<CleanPreview> preview);
    void setRearranging(bool isRearranging);
    void setCustomName(int folderNumber, const std::optional<QString> &name);

    /// Also drops the selections that name nothing any more.
    void setContents(LibrarySnapshot contents);

private:
    View repairedView() const;

    std::optional<Path> m_rootURL;
    std::optional<QUuid> m_activeProfileID;
    LibraryProfiles m_profiles;
    std::optional<QString> m_profileStorageError;
    std::optional<QString> m_unassignedStorageError;
    std::optional<QString> m_archivePathMigrationWarning;
    LibrarySnapshot m_contents;
    ScanState m_scan;
    QString m_scanProgress;
    View m_view;
    TrackIDs m_selectedTrackIDs;
    std::vector<BrumeloMountedVolume> m_mountedVolumes;
    bool m_isDiscoveringVolumes = false;
    std::optional<CleanPreview> m_cleanPreview;
    bool m_isRearranging = false;
    int m_syncCount = 0;
    QString m_syncProgress;
    /// In the order in which they were begun.
    std::vector<std::pair<quint64, QString>> m_activities;
    quint64 m_activityCount = 0;
};

} // namespace brumelo
