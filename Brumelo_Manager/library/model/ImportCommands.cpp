#include "library/LibraryModel.h"
#include "library/files/Importing.h"
#include "library/files/Numbering.h"

namespace brumelo {

ImportTarget LibraryModel::resolveImportTarget(LibraryImportDestination destination)
{
    const auto number = destination.folderNumber;
    LibraryPlace place = openPlace();
    if (number)
        place.listedTracks = requiredFolder(*number).tracks;
    return {destination, number ? requiredFolder(*number).url : writableArchiveURL(), activeProfile(),
            std::move(place)};
}

Task<> LibraryModel::importFiles(Paths sources, LibraryImportDestination destination)
{
    co_await importFiles(std::move(sources), resolveImportTarget(destination));
}

Task<> LibraryModel::importFiles(Paths sources, ImportTarget target)
{
    // Converting takes long and touches no file of the library, so it needs no turn.
    const PreparedImport prepared = co_await inBackground([=] { return prepareImportSources(sources); });
    const Paths files = prepared.files;
    const ProfileCatalog catalog(target.profile);
    // Also after a failure, since some of the files may have arrived.
    const auto rescan = onExit(this, [this] { reload(); });

    if (const auto number = target.destination.folderNumber) {
        const MusicFolder *scanned = folder(*number);
        const Paths moving =
            scanned && scanned->url == target.folder ? displacedTracks(urlsOf(scanned->tracks)) : Paths();
        const auto add = [=] { addFilesToFolder(sources, files, target.folder, catalog); };
        const RearrangeGuard rearranging = moving.empty() ? RearrangeGuard() : beginRearranging();
        co_await change({}, add, moving, target.place);
    } else {
        co_await change(
            {}, [=] { copyFilesToArchive(sources, files, target.folder, catalog); }, {}, target.place);
    }
}

} // namespace brumelo
