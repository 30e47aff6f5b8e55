/*
 * Imports audio files into a numbered folder or the archive, converting them to MP3 first where
 * needed. The target is settled before the conversion, so opening another library meanwhile does
 * not redirect the files. Writing then goes through `change`, and a reload follows on every way
 * out once writing is prepared.
 */
#include "library/LibraryModel.h"
#include "library/files/Importing.h"
#include "library/files/Numbering.h"
#include "library/model/Activities.h"

namespace brumelo {

// Captures the folder, profile and place as they are now. For a numbered folder the place also
// carries its listed tracks, which `requirePresent` compares on a card opened directly.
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

Task<> LibraryModel::importFiles(Paths sources, ImportTarget target, ProgressSink progress)
{
    const auto tell = [&progress](const QString &text) {
        if (progress)
            progress(text);
    };
    // Converting takes long and touches no file of the library, so it needs no turn.
    const auto conversions =
        std::ranges::count_if(sources, [](const Path &source) { return lowerExtension(source) != "mp3"; });
    // Stays empty when all sources are MP3 files, so no conversion is announced. For one MP3 and
    // two WAV files the text counts 2.
    ActivityGuard converting;
    if (conversions > 0) {
        converting = beginActivity(activities::converting(conversions));
        tell(activity());
    }
    const PreparedImport prepared = co_await inBackground([=] { return prepareImportSources(sources); });
    // Ends the conversion text before the writing begins.
    converting.reset();
    const Paths files = prepared.files;
    const ProfileCatalog catalog(target.profile);
    const QString writing = activities::importing(files.size(), target.destination);
    tell(writing);
    // Also after a failure, since some of the files may have arrived.
    const auto rescan = onExit(this, [this] { reload(); });

    // Tracks of the open library are announced as moving only if its folder is still the target's.
    // If another library is open by now, the same number means a different folder.
    if (const auto number = target.destination.folderNumber) {
        const MusicFolder *scanned = folder(*number);
        const Paths moving =
            scanned && scanned->url == target.folder ? displacedTracks(urlsOf(scanned->tracks)) : Paths();
        const auto add = [=] { addFilesToFolder(sources, files, target.folder, catalog); };
        // The library counts as rearranging only if existing tracks get new names.
        const RearrangeGuard rearranging = moving.empty() ? RearrangeGuard() : beginRearranging();
        co_await change(writing, {}, add, moving, target.place);
    } else {
        // The archive has no numbering to close up, so no existing track is named as moving.
        co_await change(
            writing, {}, [=] { copyFilesToArchive(sources, files, target.folder, catalog); }, {},
            target.place);
    }
}

} // namespace brumelo
