/*
 * Holds what the window shows of the open library: its contents, view, selection, volumes, storage
 * problems and running work. Setters store through `assign`, whose result tells whether the value
 * changed, and so avoid needless signals. The view names folders and collections by key, and
 * lookups resolve these keys against the current contents. `setRoot` empties the contents, and
 * `setContents` fills them and repairs a view whose keys no longer match. Syncs and activities
 * last as long as the guards that their begin methods return.
 */
#include "library/model/LibraryState.h"

#include "base/Assign.h"
#include "library/LibraryError.h"

#include <QPointer>

#include <algorithm>

namespace brumelo {

namespace {

// Gives null for an empty key or one without a match. The pointer leads into `records` and holds
// only until that list changes.
template <typename Record, typename Key>
const Record *findBy(const std::vector<Record> &records, Key Record::*member, const std::optional<Key> &key)
{
    const auto found = key ? std::ranges::find(records, *key, member) : records.end();
    return found != records.end() ? &*found : nullptr;
}

} // namespace

std::optional<LibraryProfile> LibraryState::activeProfile() const
{
    return m_activeProfileID ? profile(*m_activeProfileID) : std::nullopt;
}

// Returns a copy, which stays valid when `setProfiles` replaces the list.
std::optional<LibraryProfile> LibraryState::profile(const QUuid &id) const
{
    const auto *found = findBy(m_profiles, &LibraryProfile::id, std::optional(id));
    return found ? std::optional(*found) : std::nullopt;
}

LibraryProfile LibraryState::requiredProfile(const QUuid &id) const
{
    const auto found = profile(id);
    if (!found)
        throw LibraryError(LibraryError::profileNotFound);
    return *found;
}

void LibraryState::requireProfileStorage() const
{
    if (m_profileStorageError)
        throw LibraryError(LibraryError::profileStorageUnavailable);
}

// The pointer is valid only until the contents are replaced, so a command that waits has to copy
// the folder first.
const MusicFolder *LibraryState::folder(int number) const
{
    return findBy(folders(), &MusicFolder::number, std::optional(number));
}

const MusicFolder *LibraryState::selectedMusicFolder() const
{
    return findBy(folders(), &MusicFolder::number, m_view.folder);
}

const SystemMusicFolder *LibraryState::selectedSystemFolder() const
{
    return findBy(systemFolders(), &SystemMusicFolder::name, m_view.systemFolderName);
}

const UnassignedMusicFolder *LibraryState::selectedUnassignedFolder() const
{
    return findBy(unassignedFolders(), &UnassignedMusicFolder::url, m_view.collection);
}

// The archive goes before a numbered folder, and that before a system folder. An archive view
// without a matching collection shows the loose tracks. The static empty list gives the returned
// reference something to refer to when nothing is selected.
const MusicTracks &LibraryState::visibleTracks() const
{
    static const MusicTracks none;
    if (isShowingUnassigned()) {
        const auto *collection = selectedUnassignedFolder();
        return collection ? collection->tracks : unassignedTracks();
    }
    if (const auto *numbered = selectedMusicFolder())
        return numbered->tracks;
    const auto *system = selectedSystemFolder();
    return system ? system->tracks : none;
}

QString LibraryState::scanFailureTitle() const
{
    return m_activeProfileID ? "Profil-Speicherort nicht verfügbar" : "SD-Karte konnte nicht gelesen werden";
}

// Only for a card opened directly; with an active profile there is no open volume. Both paths are
// standardized, so different spellings of one path still match.
std::optional<BrumeloMountedVolume> LibraryState::openVolume() const
{
    if (m_activeProfileID || !m_rootURL)
        return std::nullopt;
    for (const BrumeloMountedVolume &volume : m_mountedVolumes) {
        if (standardized(volume.url) == standardized(*m_rootURL))
            return volume;
    }
    return std::nullopt;
}

std::optional<BrumeloMountedVolume> LibraryState::openRemovableCard() const
{
    const auto volume = openVolume();
    return volume && volume->isRemovable ? volume : std::nullopt;
}

void LibraryState::showFolder(std::optional<int> number)
{
    // Replaces the whole view: the fields not named here fall back to their defaults, so the
    // archive and system folder are left.
    setView({.folder = number});
}

void LibraryState::showSystemFolder(const QString &name)
{
    setView({.systemFolderName = name});
}

void LibraryState::showArchive(std::optional<Path> collection)
{
    setView({.isShowingUnassigned = true, .collection = std::move(collection)});
}

void LibraryState::setShowingUnassigned(bool isShowing)
{
    // Starts from the current view, so the folder and the collection stay selected while the
    // archive is switched on or off.
    View changed = m_view;
    changed.isShowingUnassigned = isShowing;
    setView(changed);
}

void LibraryState::setView(View view)
{
    // Setting the same view again keeps the track selection. A different view shows other tracks,
    // so the selection is dropped before listeners hear of it.
    if (!assign(m_view, std::move(view)))
        return;
    setSelectedTrackIDs({});
    emit viewChanged();
}

void LibraryState::setSelectedTrackIDs(TrackIDs ids)
{
    if (assign(m_selectedTrackIDs, std::move(ids)))
        emit selectedTrackIDsChanged();
}

void LibraryState::setRoot(std::optional<Path> root, std::optional<QUuid> profileID)
{
    // A statement of its own, since both values have to be stored. The same root with another
    // profile still counts as another library and clears the contents.
    const bool isOtherProfile = assign(m_activeProfileID, profileID);
    if (!assign(m_rootURL, std::move(root)) && !isOtherProfile)
        return;
    // Commands act on these lists, so they never outlast the library that they describe.
    m_contents = {};
    emit contentsChanged();
    setSelectedTrackIDs({});
    setCleanPreview(std::nullopt);
    // Comes last, so listeners find the old contents, selection and clean preview already gone.
    // The view is left for `setContents` to repair.
    emit rootChanged();
}

void LibraryState::setContents(LibrarySnapshot contents)
{
    m_contents = std::move(contents);
    // Needs the new contents in place, since `repairedView` looks the keys up there. Repairing
    // before the signal keeps listeners from seeing a view that points to a vanished folder.
    const bool isOtherView = assign(m_view, repairedView());
    emit contentsChanged();
    if (isOtherView) {
        setSelectedTrackIDs({});
        emit viewChanged();
    }
}

// Drops keys that the contents no longer hold. If folder 5 is gone and 1 and 3 remain, the view
// moves to 1, unless the archive or a system folder is shown.
LibraryState::View LibraryState::repairedView() const
{
    View repaired = m_view;
    if (!selectedSystemFolder())
        repaired.systemFolderName.reset();
    if (!selectedUnassignedFolder())
        repaired.collection.reset();
    if (!selectedMusicFolder()) {
        // Reads the repaired copy, so a system folder that was just dropped no longer keeps the
        // first numbered folder from being chosen.
        const bool showsOther = repaired.isShowingUnassigned || repaired.systemFolderName;
        repaired.folder =
            showsOther || folders().empty() ? std::nullopt : std::optional(folders().front().number);
    }
    return repaired;
}

// Changes the list in memory only; writing the name to disk is up to the caller. An unknown number
// has no effect.
void LibraryState::setCustomName(int folderNumber, const std::optional<QString> &name)
{
    const auto found = std::ranges::find(m_contents.folders, folderNumber, &MusicFolder::number);
    if (found != m_contents.folders.end() && assign(found->customName, name))
        emit contentsChanged();
}

void LibraryState::setProfiles(LibraryProfiles profiles)
{
    if (assign(m_profiles, std::move(profiles)))
        emit profilesChanged();
}

void LibraryState::setProfileStorageError(std::optional<QString> text)
{
    if (assign(m_profileStorageError, std::move(text)))
        emit storageProblemsChanged();
}

void LibraryState::setUnassignedStorageError(std::optional<QString> text)
{
    if (assign(m_unassignedStorageError, std::move(text)))
        emit storageProblemsChanged();
}

void LibraryState::setArchivePathMigrationWarning(std::optional<QString> text)
{
    if (assign(m_archivePathMigrationWarning, std::move(text)))
        emit storageProblemsChanged();
}

void LibraryState::setScanState(ScanState state)
{
    if (assign(m_scan, std::move(state)))
        emit scanStateChanged();
}

void LibraryState::setScanProgress(const QString &text)
{
    if (assign(m_scanProgress, text))
        emit scanProgressChanged();
}

void LibraryState::setVolumes(std::vector<BrumeloMountedVolume> volumes, bool isDiscovering)
{
    // Stored before the condition below, where `||` could skip it. Both values are thus up to date
    // before the single signal.
    const bool isOtherList = assign(m_mountedVolumes, std::move(volumes));
    if (assign(m_isDiscoveringVolumes, isDiscovering) || isOtherList)
        emit volumesChanged();
}

void LibraryState::setCleanPreview(std::optional<CleanPreview> preview)
{
    if (assign(m_cleanPreview, std::move(preview)))
        emit cleanPreviewChanged();
}

void LibraryState::setRearranging(bool isRearranging)
{
    if (assign(m_isRearranging, isRearranging))
        emit isRearrangingChanged();
}

void LibraryState::setSyncProgress(const QString &text)
{
    if (!assign(m_syncProgress, text))
        return;
    emit syncProgressChanged();
    // `activity()` falls back to the sync progress only while no activity runs, so only then does
    // the shown text change.
    if (m_activities.empty())
        emit activityChanged();
}

// Syncs may overlap: only the first start and the last end emit `isSyncingChanged`. With two
// guards, releasing one takes the count from 2 to 1 and leaves the progress text in place.
LibraryState::SyncGuard LibraryState::beginSync(const QString &progress)
{
    if (++m_syncCount == 1)
        emit isSyncingChanged();
    setSyncProgress(progress);
    // The guard owns nothing and only runs this closure at its end. The `QPointer` makes that
    // harmless if the state has been destroyed first.
    return SyncGuard(this, [self = QPointer(this)](void *) {
        if (self && --self->m_syncCount == 0) {
            self->setSyncProgress({});
            emit self->isSyncingChanged();
        }
    });
}

void LibraryState::requireNotSyncing() const
{
    if (isSyncing())
        throw LibraryError(LibraryError::profileStorageBusy);
}

// The activity begun last wins. Once it ends, the text of an earlier one that still runs shows
// again.
const QString &LibraryState::activity() const
{
    static const QString none;
    if (!m_activities.empty())
        return m_activities.back().second;
    return isSyncing() ? m_syncProgress : none;
}

LibraryState::ActivityGuard LibraryState::beginActivity(const QString &text)
{
    // Guards may end in any order and texts may be equal, so each entry is removed by its own
    // number. If activity 1 ends before 2, the text of 2 stays.
    const quint64 id = ++m_activityCount;
    m_activities.emplace_back(id, text);
    emit activityChanged();
    return ActivityGuard(this, [self = QPointer(this), id](void *) {
        if (self && std::erase_if(self->m_activities, [id](const auto &entry) { return entry.first == id; }))
            emit self->activityChanged();
    });
}

LibrarySyncProgressReporter LibraryState::syncProgressReporter()
{
    // Reported texts take the same way as those of `beginSync`, so a repeated text emits nothing.
    return {this, [this](const QString &text) { setSyncProgress(text); }};
}

} // namespace brumelo
