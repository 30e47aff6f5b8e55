#include "library/LibraryModel.h"
#include "library/cleaning/Cleaning.h"
#include "library/files/Numbering.h"
#include "library/model/Activities.h"
#include "platform/volumes/VolumeService.h"

namespace brumelo {

namespace {

Paths urlsOf(const std::vector<MusicFolder> &folders)
{
    Paths urls;
    std::ranges::transform(folders, std::back_inserter(urls), &MusicFolder::url);
    return urls;
}

} // namespace

Task<CleanPreview> LibraryModel::computeCleanPreview()
{
    const Path root = requiredRoot(LibraryError::noCard);
    const auto turn = co_await m_queue.enter();
    const ActivityGuard doing = beginActivity(activities::countingForeignEntries());
    const CountedEntries counted = co_await countForeignEntries(root);
    publishCleanPreview(counted);
    co_return counted.preview;
}

Task<LibraryModel::CountedEntries> LibraryModel::countForeignEntries(Path root)
{
    // What the user asked to have cleaned may have been closed while this waited for its turn.
    if (rootURL() != root)
        throw closedLibrary(LibraryError::noCard);
    std::optional<CountedEntries> counted;
    try {
        counted = co_await inBackground([root, place = openPlace(), isOpenedDirectly = !activeProfileID(),
                                         numbered = urlsOf(folders()), known = profiles()] {
            requirePresent(place);
            requireCleanableRoot(root, isOpenedDirectly, known);
            const auto volume = volumeService().volumeAt(root);
            return CountedEntries{listForeignEntries(root, numbered), volume ? volume->uuid : std::nullopt};
        });
    } catch (const CardRemoved &) {
        closeRemovedCard(root);
        throw;
    }
    if (rootURL() != root)
        throw closedLibrary(LibraryError::noCard);
    co_return *counted;
}

void LibraryModel::publishCleanPreview(const CountedEntries &counted)
{
    m_cleanPreviewVolumeUUID = counted.volumeUUID;
    setCleanPreview(counted.preview);
}

Task<CleanCardResult> LibraryModel::cleanCard()
{
    const Path root = requiredRoot(LibraryError::noCard);
    const RearrangeGuard rearranging = beginRearranging();
    const auto turn = co_await m_queue.enter();
    const ActivityGuard doing = beginActivity(activities::cleaningCard());
    const CountedEntries counted = co_await countForeignEntries(root);
    // The user agreed to what was counted on one card. Another one put in its place keeps its entries.
    if (cleanPreview() && counted.volumeUUID != m_cleanPreviewVolumeUUID)
        throw LibraryError(LibraryError::syncTargetChanged);
    // A copy of the card for a second box has its volume UUID, and other entries where the question
    // named those of the first; what the question did not name is not deleted unasked.
    if (cleanPreview() && counted.preview != *cleanPreview())
        throw CardChanged();
    publishCleanPreview(counted);

    Paths moving;
    for (const MusicFolder &numbered : folders())
        std::ranges::copy(displacedTracks(urlsOf(numbered.tracks)), std::back_inserter(moving));
    if (!moving.empty())
        emit aboutToMoveTracks(moving);

    CleanCardResult result = co_await removeForeignEntries(
        {root, urlsOf(folders()), counted.preview, ProfileCatalog(activeProfile()), openRemovableCard()});
    setCleanPreview(std::nullopt);
    co_return result;
}

Task<> LibraryModel::ejectCard()
{
    if (!isRemovableCardOpen())
        throw LibraryError(LibraryError::volumeNotEjectable);
    const Path target = standardized(*rootURL());

    const LibraryPlace place = openPlace();

    const RearrangeGuard rearranging = beginRearranging();
    const auto turn = co_await m_queue.enter();
    const ActivityGuard doing = beginActivity(activities::ejectingCard());
    // Another card in the same reader is not the one that the user asked to eject.
    co_await requirePlace(place);
    emit aboutToEject(target);
    co_await inBackground([target] { volumeService().eject(target); });

    if (rootURL() && standardized(*rootURL()) == target) {
        close();
        refreshVolumes();
    }
}

} // namespace brumelo
