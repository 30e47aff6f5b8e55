/*
 * Moves chosen files to the Trash and closes the gaps this leaves in numbered folders. The command
 * waits for its turn in the queue, looks up where the chosen files lie by now, announces the
 * tracks about to change, and then does the moves, the catalog records and the renumbering in the
 * background. The lookup gives a map from present path to chosen URL, which the later steps share:
 * they work on present paths, while the caller gets back URLs that it passed in itself.
 */
#include "library/LibraryModel.h"
#include "library/files/Attempt.h"
#include "library/files/Numbering.h"
#include "library/model/Activities.h"
#include "library/model/RewriteLog.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/Trash.h"

namespace brumelo {

namespace {

/// From where a file lies now to where it lay when it was chosen.
using PresentNames = std::multimap<Path, Path>;

/// The catalog of each library, by its root.
using Libraries = std::map<Path, ProfileCatalog>;

PresentNames locate(const std::vector<ChosenFile> &files, const RewriteLog &rewrites)
{
    PresentNames names;
    for (const auto &[url, file] : files) {
        // The chosen path is tried first. A track file may have been renumbered since it was
        // chosen, so the other tracks of its folder follow; if they cannot be listed, the chosen
        // path stays the sole candidate.
        Paths candidates{url};
        if (isTrackFileName(fileName(url)))
            attempt([&] {
                std::ranges::copy(listTrackFiles(url.parent_path()), std::back_inserter(candidates));
            });
        const auto found =
            std::ranges::find_if(candidates, [&](const Path &path) { return rewrites.holds(path, file); });
        // A file that no candidate matches is dropped here without an error, so it is neither
        // moved nor returned.
        if (found != candidates.end())
            names.emplace(standardized(*found), url);
    }
    return names;
}

/// The files themselves, and the tracks that follow them in their numbered folders.
Paths affectedTracks(const PresentNames &names, const std::vector<MusicFolder> &folders)
{
    Paths affected;
    for (const auto &[present, chosen] : names)
        affected.push_back(present);
    for (const MusicFolder &folder : folders) {
        // Starts anew for each folder. With tracks 1 to 5 and names holding 2 and 4, this loop
        // adds 3 and 5, while 1 stays out because no gap lies before it.
        bool isBehindGap = false;
        for (const MusicTrack &track : folder.tracks) {
            if (names.contains(track.url))
                isBehindGap = true;
            else if (isBehindGap)
                affected.push_back(track.url);
        }
    }
    return affected;
}

void closeGaps(const TrackIDs &trashed, const Path &root, const ProfileCatalog &catalog)
{
    // The catalog is given the whole set, also files outside root; the test below limits the
    // renumbering alone.
    catalog.removeRecords({trashed.begin(), trashed.end()});
    std::set<Path> folders;
    for (const Path &file : trashed) {
        const Path folder = file.parent_path();
        if (folder.parent_path() == root && folderNumberOf(fileName(folder))
            && isTrackFileName(fileName(file)))
            folders.insert(folder);
    }
    for (const Path &folder : folders)
        renumberFolderTracks(folder, catalog);
}

Paths trashAndRenumber(const PresentNames &names, const Libraries &libraries)
{
    TrackIDs trashed;
    Paths chosenURLs;
    Changes changes;
    for (const auto &[present, chosen] : names) {
        // Two chosen URLs can lead to one present path, hence the multimap. The set is asked
        // before the move, so a path already in it is not moved again, yet its chosen URL is still
        // returned.
        if (trashed.contains(present)
            || !attempt([&] { changes.folders(changedFolders(moveToTrash(present))); })) {
            trashed.insert(present);
            chosenURLs.push_back(chosen);
        }
    }
    // Renumbering has to wait until the loop above is done: if 2 and 3 are chosen, closing the gap
    // after 2 would rename 3 before its own turn, and its present path would no longer fit.
    for (const auto &[root, catalog] : libraries)
        closeGaps(trashed, root, catalog);
    changes.flush();
    return chosenURLs;
}

} // namespace

Task<Paths> LibraryModel::trashFiles(std::vector<ChosenFile> files)
{
    // Another card in the same reader may hold files that pass for the chosen ones.
    const LibraryPlace place = openPlace();
    const bool isOnCard = place.card && std::ranges::any_of(files, [&](const ChosenFile &chosen) {
                              return isWithin(standardized(chosen.url), standardized(place.card->path));
                          });

    const RearrangeGuard rearranging = beginRearranging();
    const auto turn = co_await m_queue.enter();
    const ActivityGuard doing = beginActivity(activities::trashingFiles(files.size()));
    // Runs on every way out, also when requirePlace throws. Being declared after turn, it is
    // destroyed first, so finishTrackCommand still runs within this command's turn.
    const auto rescan = onExit(this, [this] { finishTrackCommand(); });
    if (isOnCard)
        co_await requirePlace(place);

    Libraries libraries;
    for (const LibraryProfile &known : profiles())
        libraries.emplace(standardized(profileContentURL(known)), ProfileCatalog(known));
    // emplace keeps an entry that exists, so a root that belongs to a profile keeps that profile's
    // catalog. Any other root gets an empty one: its folders are renumbered, but no records are
    // touched.
    if (rootURL())
        libraries.emplace(standardized(*rootURL()), ProfileCatalog());

    const PresentNames names =
        co_await inBackground([files, rewrites = m_rewrites] { return locate(files, *rewrites); });
    emit aboutToMoveTracks(affectedTracks(names, folders()));
    co_return co_await inBackground([=] { return trashAndRenumber(names, libraries); });
}

} // namespace brumelo
