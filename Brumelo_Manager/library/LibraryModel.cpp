/*
 * Opens a card or a profile, scans it in the background and gives commands their turns. Opening
 * sets the root and calls `reload`, which starts a scan task; that task waits in `m_queue` like a
 * command does, reads a snapshot off the main thread and publishes it through the setters of
 * `LibraryState`. A stop token marks each scan, so a superseded one can no longer publish.
 * Commands go through `change`, or through `rearrange` when they rename or remove tracks, and both
 * check first that the library and the chosen tracks are still what the user saw.
 */
#include "library/LibraryModel.h"

#include "base/Uuid.h"
#include "library/model/Activities.h"
#include "library/model/RewriteLog.h"
#include "library/profiles/MoveCopies.h"
#include "library/profiles/ProfileCatalog.h"
#include "library/profiles/ProfileStore.h"
#include "library/profiles/StoreLeftovers.h"
#include "library/scan/Scan.h"
#include "library/volumes/VolumeDiscovery.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"

// Opening, scanning and taking turns. The commands are in model/, one file for each topic.
namespace brumelo {

namespace {

// The old source is stopped before it is replaced. Its earlier tokens keep seeing the stop, while
// the new token starts without one; reusing the source would stop the new run at once.
std::stop_token supersede(std::stop_source &task)
{
    task.request_stop();
    task = {};
    return task.get_token();
}

} // namespace

LibraryModel::LibraryModel(QObject *parent) : LibraryState(parent), m_rewrites(std::make_shared<RewriteLog>())
{
    // The index comes first, because the cleanup and the archive warning below take their places
    // from `profiles()`.
    reloadProfileIndex();
    removeLeftoversOfEarlierRuns().detach();
    refreshArchiveNameWarning();
    refreshVolumes();
    connect(&volumeService(), &VolumeService::volumesChanged, this, &LibraryModel::handleVolumeChange);
    // A rearrangement ends only when loading does, so each change of the scan state is a moment to
    // look again.
    connect(this, &LibraryState::scanStateChanged, this, &LibraryModel::settleRearrangement);
}

LibraryModel::~LibraryModel()
{
    // Only a request; nothing here waits for work that is already running in the background.
    m_scanTask.request_stop();
}

Task<> LibraryModel::removeLeftoversOfEarlierRuns()
{
    const auto turn = co_await m_queue.enter();
    const ActivityGuard doing = beginActivity(activities::removingLeftovers());
    // The places and the index are taken here and captured by value, so the background work never
    // reads the model.
    const auto kept = co_await inBackground([places = storeLeftoverPlaces(profiles()), index = readIndex()] {
        removeStoreLeftovers(places);
        removeAbandonedTemporaryItems();
        return settleRecordedMoveCopies(index);
    });
    // A store that a killed move had set aside may be back in its place.
    if (profileStorageError())
        reloadProfileIndex();
    if (kept)
        emit leftoversRecovered(*kept);
}

Task<> LibraryModel::settleMoveCopies()
{
    const auto turn = co_await m_queue.enter();
    // Removing a copy of every profile takes a while.
    const ActivityGuard doing = beginActivity(activities::settlingMoveCopies());
    const auto kept =
        co_await inBackground([index = readIndex()] { return settleRecordedMoveCopies(index); });
    if (kept)
        emit leftoversRecovered(*kept);
}

// A failed load leaves an empty profile list behind. Without this distinction, an unreadable index
// would look like one that has no profiles.
std::optional<LibraryProfiles> LibraryModel::readIndex() const
{
    return profileStorageError() ? std::nullopt : std::optional(profiles());
}

void LibraryModel::handleVolumeChange()
{
    refreshVolumes();
    // Only a failed index is loaded again. A sound one stays as it is, since loading would also
    // reopen the profile.
    if (profileStorageError())
        reloadProfileIndex();
    // Asked a second time because the reload above may just have cleared the error.
    if (!profileStorageError())
        refreshArchiveNameWarning();
    // What a killed move left on a drive that comes back.
    settleMoveCopies().detach();
    // A card that is opened directly may have gone, or another may have taken its mount point, which
    // the scan finds and closes it for; also while the profile store is unreachable.
    if (rootURL())
        reload();
}

void LibraryModel::reloadProfileIndex()
{
    try {
        setProfiles(loadProfiles());
    } catch (const Error &error) {
        // The open profile may lie in the store that has gone. A card that is opened directly does not,
        // and stays open.
        if (activeProfileID()) {
            // Stopped before the root goes, so that the running scan cannot fill a library that is
            // no longer open.
            cancelScan();
            // The profile's id stays although its root is gone.
            setRoot(std::nullopt, activeProfileID());
        }
        setProfiles({});
        setProfileStorageError(error.message());
        return;
    }
    setProfileStorageError(std::nullopt);
    // `openRoot` forgets the stored id, so loading the index again does not replace a card that
    // was opened directly.
    if (const auto id = parseUuid(storedActiveProfileID.get()))
        selectProfile(*id);
}

void LibraryModel::refreshArchiveNameWarning()
{
    // The former name is found wherever the base lies, also before its store has the present name.
    if (const auto base = unassignedStorageBaseURL(); base && !itemExists(*base))
        return;
    // This call does the migrating too and does not just report. No warnings clear an earlier one;
    // several become one text with a line each.
    const QStringList warnings = migrateLegacyArchiveFolders(profiles());
    setArchivePathMigrationWarning(warnings.isEmpty() ? std::nullopt : std::optional(warnings.join('\n')));
}

void LibraryModel::selectProfile(QUuid id)
{
    const auto selected = profile(id);
    // An unknown id changes nothing: the open library stays, and so does the remembered profile.
    if (!selected)
        return;
    refreshArchiveNameWarning();
    storedActiveProfileID.remember(uuidText(id));
    open(profileContentURL(*selected), id);
}

void LibraryModel::openRoot(Path root)
{
    storedActiveProfileID.forget();
    // Has to be read before `root` is moved away below. `openPlace` passes it on, so that another
    // card at the same mount point can be told from this one.
    m_cardFileSystem = fileSystemOf(root);
    open(std::move(root), std::nullopt);
}

void LibraryModel::open(Path root, std::optional<QUuid> profileID)
{
    // From here on, a command that finds nothing open gets its ordinary reason again.
    m_isCardRemoved = false;
    setRoot(std::move(root), profileID);
    showFolder(selectedFolder());
    reload();
}

void LibraryModel::close()
{
    // Comes first: a stopped scan skips `applySnapshot` and so cannot refill the view that is
    // emptied below.
    cancelScan();
    setRoot(std::nullopt, std::nullopt);
    setView({});
    setScanProgress({});
}

void LibraryModel::closeRemovedCard(const Path &root)
{
    // The news may arrive late, when another library is already open; that one must not be closed.
    // An open profile is never closed here.
    if (rootURL() != root || activeProfileID())
        return;
    close();
    m_isCardRemoved = true;
    refreshVolumes();
    emit cardRemoved();
}

// Gives an empty place when nothing is open, otherwise the active profile, or the card's path with
// the file system seen when it was opened.
LibraryPlace LibraryModel::openPlace() const
{
    if (!rootURL())
        return {};
    if (activeProfileID())
        return {.profile = activeProfile()};
    return {.card = ChosenFolder{*rootURL(), m_cardFileSystem}};
}

Task<> LibraryModel::requirePlace(LibraryPlace place)
{
    try {
        co_await inBackground([place] { requirePresent(place); });
    } catch (const CardRemoved &) {
        // Relies on `CardRemoved` coming only from a place that has a card; `value()` would throw
        // a different exception otherwise.
        closeRemovedCard(place.card.value().path);
        throw;
    }
}

void LibraryModel::reload()
{
    if (!rootURL()) {
        setUnassignedStorageError(std::nullopt);
        return;
    }
    const std::stop_token stop = supersede(m_scanTask);
    setScanProgress(activeProfileID() ? "Lese lokales Profil…" : "Lese SD-Kartenstruktur…");
    // Set before the task gets its turn, so `scanFinished` already waits when it is called right
    // after `reload`.
    setScanState({.isLoading = true});
    runScanTask(*rootURL(), stop).detach();
}

void LibraryModel::cancelScan()
{
    m_scanTask.request_stop();
    // The stopped task no longer sets any state, so loading has to end here. An earlier error is
    // kept.
    setScanState({.error = scanError()});
}

Task<> LibraryModel::scanFinished()
{
    // A loop, because the signal also comes when a new scan starts loading. It ends at once when
    // nothing loads.
    while (isLoading())
        co_await signalled(this, &LibraryModel::scanStateChanged);
}

Task<> LibraryModel::runScanTask(Path root, std::stop_token stop)
{
    const auto turn = co_await m_queue.enter();
    // A scan that was superseded while it waited in the queue ends here, before it touches any
    // state.
    throwIfStopped(stop);

    setUnassignedStorageError(
        isArchiveBaseMissing()
            ? std::optional(LibraryError(LibraryError::unassignedStorageUnavailable).message())
            : std::nullopt);
    // What the background work needs is collected now that the turn has come, and copied into it.
    const auto profile = activeProfile();
    const auto catalog = profile ? std::optional(catalogFolders(*profile)) : std::nullopt;
    const LibraryPlace place = openPlace();
    const Paths leftoverPlaces = profile ? storeLeftoverPlaces({*profile}) : Paths{};
    // Bringing back what a crash left can take long, and is named like a command.
    const auto recovering = std::make_shared<ActivityGuard>();
    // The progress callback shares the guard and may outlive this task. Resetting it ends the
    // activity on every way out, whoever still holds a copy.
    const auto endRecovering = qScopeGuard([recovering] { recovering->reset(); });
    const ProgressSink progress = onMainThread(this, [this, stop, recovering](const QString &text) {
        if (stop.stop_requested())
            return;
        setScanProgress(text);
        if (text == recoveringProgress && !*recovering)
            *recovering = beginActivity(text);
    });

    try {
        // The order counts: nothing is tidied before the place is known to be there, and leftovers
        // are settled before reading, so that the snapshot includes what they bring back.
        ScanResult result = co_await inBackground([=] {
            requirePresent(place);
            removeStoreLeftovers(leftoverPlaces);
            return readSnapshot(root, catalog, progress, stop);
        });
        // Asked again after the wait, since a newer scan or a close may have come meanwhile.
        if (!stop.stop_requested())
            applySnapshot(std::move(result));
    } catch (const CardRemoved &) {
        if (!stop.stop_requested())
            closeRemovedCard(root);
    } catch (const std::exception &error) {
        if (!stop.stop_requested())
            setScanState({.error = messageOf(error)});
    }
}

void LibraryModel::applySnapshot(ScanResult result)
{
    // An archive drive already found missing outranks the scan's own message.
    if (!unassignedStorageError())
        setUnassignedStorageError(result.archiveMessage);
    setContents(std::move(result.snapshot));
    setScanProgress("Einlesen abgeschlossen");
    // Comes after `setContents`, both because the size is summed from the new contents and because
    // this ends loading: whoever waits in `scanFinished` must find the new lists.
    setScanState({.sizeBytes = totalSize(contents())});
    if (!result.recovered.isEmpty())
        emit leftoversRecovered(recoveryText(result.recovered));
    refreshVolumeCapacities().detach();
}

void LibraryModel::refreshVolumes()
{
    // The known volumes stay visible, marked as still being discovered, until the background
    // discovery replaces them.
    setVolumes(mountedVolumes(), true);
    runVolumeScanTask(supersede(m_volumeScanTask)).detach();
}

Task<> LibraryModel::runVolumeScanTask(std::stop_token stop)
{
    auto volumes = co_await inBackground([] { return discoverMountedVolumes(); });
    if (!stop.stop_requested())
        setVolumes(std::move(volumes), false);
}

Task<> LibraryModel::refreshVolumeCapacities()
{
    // A copy from before the wait, compared below to notice a list that was replaced meanwhile.
    const auto former = mountedVolumes();
    if (former.empty())
        co_return;
    auto refreshed = co_await inBackground([volumes = former]() mutable {
        std::ranges::transform(volumes, volumes.begin(), refreshedCapacities);
        return volumes;
    });
    // A discovery that ended meanwhile knows better, even about a card at the same mount point.
    if (mountedVolumes() == former)
        setVolumes(std::move(refreshed), isDiscoveringVolumes());
}

Path LibraryModel::writableArchiveURL()
{
    const auto profile = activeProfile();
    if (!profile)
        throw LibraryError(LibraryError::noFolder);
    if (archivePathMigrationWarning())
        throw LibraryError(LibraryError::archiveNameMigrationConflict);

    const auto base = unassignedStorageBaseURL();
    if (isArchiveBaseMissing()) {
        setUnassignedStorageError(LibraryError(LibraryError::unassignedStorageUnavailable).message());
        throw LibraryError(LibraryError::unassignedStorageUnavailable);
    }
    if (base && !isWritable(archivesRootURL(*base)))
        throw LibraryError(LibraryError::unassignedStorageReadOnly);

    // Made only inside its store, which is there now, or inside the profile's folder.
    const Path archive = archiveURL(*profile, base);
    // Creating the directories would also make missing parents. With the profile's drive away,
    // that would build a stray folder where the store should be, so the parent has to exist
    // already.
    if (!base && !isDirectory(archive)) {
        requireProfileStore(*profile);
        if (!isDirectory(archive.parent_path()))
            throw LibraryError(LibraryError::profileStorageUnavailable);
    }
    createDirectories(archive);
    if (!isWritable(archive))
        throw LibraryError(LibraryError::unassignedStorageReadOnly);
    // Cleared only after every check has passed.
    setUnassignedStorageError(std::nullopt);
    return archive;
}

const Path &LibraryModel::requiredRoot(LibraryError::Case otherwise) const
{
    if (!rootURL())
        throw closedLibrary(otherwise);
    return *rootURL();
}

LibraryError LibraryModel::closedLibrary(LibraryError::Case otherwise) const
{
    return LibraryError(m_isCardRemoved ? LibraryError::cardRemoved : otherwise);
}

const MusicFolder &LibraryModel::requiredFolder(int number) const
{
    const MusicFolder *found = folder(number);
    if (!found)
        throw LibraryError(LibraryError::noFolder);
    return *found;
}

const MusicFolder *LibraryModel::shownFolder() const
{
    return isShowingUnassigned() ? nullptr : selectedMusicFolder();
}

bool LibraryModel::isUnchanged(const MusicTrack &track) const
{
    return m_rewrites->isUnchanged(track);
}

Task<> LibraryModel::change(QString activity, MusicTracks chosen, std::function<void()> work, Paths moving,
                            std::optional<LibraryPlace> place)
{
    // Fixed before waiting for the turn. If the user opens another library in the meantime, the
    // work is still checked against the one it was meant for.
    if (!place)
        place = openPlace();
    const auto turn = co_await m_queue.enter();
    const ActivityGuard doing = beginActivity(activity);
    try {
        // Checked only once the turn has come, because commands ahead in the queue may have
        // changed the same files.
        co_await inBackground([chosen, rewrites = m_rewrites, place = *place] {
            requirePresent(place);
            if (!chosen.empty())
                rewrites->requireUnchanged(chosen);
        });
        // Sent between the check and the work: a refused command announces nothing, and listeners
        // hear of it before the paths change.
        if (!moving.empty())
            emit aboutToMoveTracks(moving);
        co_await inBackground(std::move(work));
    } catch (const CardRemoved &) {
        closeRemovedCard(place->card.value().path);
        throw;
    } catch (const LibraryError &error) {
        // The window shows what the card holds now.
        if (error.errorCase() == LibraryError::trackChanged || error.errorCase() == LibraryError::cardChanged)
            reload();
        throw;
    }
}

LibraryModel::RearrangeGuard LibraryModel::beginRearranging()
{
    ++m_rearrangements;
    setRearranging(true);
    emit aboutToRearrange();
    // The pointer only carries the deleter, which runs when the last copy goes; it does not own
    // the model. Guards are counted: with two commands under way, the first to end leaves 1 and
    // nothing happens, the second reaches 0 and queues the check. `QPointer` covers a guard that
    // outlives the model.
    return RearrangeGuard(this, [self = QPointer(this)](void *) {
        // The command starts its rescan right after, before the event loop runs again.
        if (self && --self->m_rearrangements == 0)
            QMetaObject::invokeMethod(self, &LibraryModel::settleRearrangement, Qt::QueuedConnection);
    });
}

void LibraryModel::settleRearrangement()
{
    // Both conditions are needed: a scan may end while another command still holds a guard, and
    // the last guard may go while its rescan is loading.
    if (m_rearrangements == 0 && !isLoading())
        setRearranging(false);
}

Task<> LibraryModel::rearrange(QString activity, MusicTracks chosen, Paths moving, std::function<void()> work,
                               std::optional<LibraryPlace> place)
{
    // Lives until the work has ended or thrown, so the count drops on failure as well.
    const RearrangeGuard rearranging = beginRearranging();
    co_await change(std::move(activity), std::move(chosen), std::move(work), std::move(moving),
                    std::move(place));
}

} // namespace brumelo
