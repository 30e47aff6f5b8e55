/*
 * Fills the folders of a scan in two passes: the listing puts the track paths into each folder,
 * and the loading then reads the tags batch by batch and dates the folders. Both passes run in
 * parallel without a lock, because each job writes only to its own folder or its own elements. The
 * listing must have finished before the loading starts, since batches point into the folders and
 * count on vectors that already have their full size.
 */
#include "library/scan/FolderReading.h"

#include "audiofiles/ID3Tag.h"
#include "base/Async.h"
#include "base/Parallel.h"
#include "base/Text.h"
#include "library/files/Attempt.h"
#include "library/files/FolderContents.h"

namespace brumelo {

namespace {

constexpr std::size_t progressInterval = 25;

/// The tracks between two progress reports, which come after the first, every 25th and the last.
struct Batch
{
    ScannedFolder *folder;
    std::size_t begin;
    std::size_t end;
};

void listTracks(ScannedFolder &folder)
{
    std::vector<DirectoryEntry> hidden;
    std::vector<DirectoryEntry> others;
    Paths urls =
        folder.number ? listTrackFiles(folder.url, &hidden, &others) : listMP3Files(folder.url, &hidden);
    // Stays empty for a folder without a number, whose listing never fills `others`.
    folder.otherEntries = seenEntriesOf(others);
    folder.leftovers.clear();
    for (DirectoryEntry &entry : hidden) {
        if (isWorkingName(entry.name))
            folder.leftovers.push_back({std::move(entry.path), entry.kind, folder.number});
    }
    // Cleared before the resize, so that a folder listed again keeps no metadata of its earlier
    // tracks.
    folder.tracks.clear();
    folder.tracks.resize(urls.size());
    folder.mayHavePicture.assign(urls.size(), 0);
    for (std::size_t index = 0; index < urls.size(); ++index)
        folder.tracks[index].url = std::move(urls[index]);
}

std::vector<Batch> batchesOf(std::vector<ScannedFolder> &folders)
{
    std::vector<Batch> batches;
    for (ScannedFolder &folder : folders) {
        for (std::size_t begin = 0; begin < folder.tracks.size(); begin = batches.back().end) {
            // For 60 tracks the batches are 0–1, 1–25, 25–50 and 50–60, so the reports name 1, 25,
            // 50 and 60. An empty folder gets no batch and thus no report.
            const std::size_t end = begin == 0 ? 1 : (begin / progressInterval + 1) * progressInterval;
            batches.push_back({&folder, begin, std::min(end, folder.tracks.size())});
        }
    }
    return batches;
}

void readTrack(ScannedFolder &folder, std::size_t index)
{
    MusicTrack &track = folder.tracks[index];
    try {
        const File file = File::openForReading(track.url);
        // Taken from the open file, so that the size handed to `readSummary` belongs to the file
        // being read.
        track.file = file.info();
        ID3Tag::Summary summary = ID3Tag::readSummary(file, track.file->size);
        // Replaces only the metadata part of the track; its path and file info stay.
        static_cast<TrackMetadata &>(track) = std::move(summary.metadata);
        folder.mayHavePicture[index] = summary.mayHavePicture;
    } catch (const FileError &) {
        // An unreadable track is still listed, without tags.
        attempt([&] { track.file = targetInfo(track.url); });
    }
    track.fileSizeBytes = track.file ? track.file->size : 0;
}

QString progressText(const Batch &batch)
{
    const ScannedFolder &folder = *batch.folder;
    if (folder.tracks.size() == 1)
        return formatted(folder.number ? "Ordner %1: Metadaten %2 von %3 Track"
                                       : "Systemordner %1: %2 von %3 Track",
                         fileName(folder.url), batch.end, folder.tracks.size());
    return formatted(folder.number ? "Ordner %1: Metadaten %2 von %3 Tracks"
                                   : "Systemordner %1: %2 von %3 Tracks",
                     fileName(folder.url), batch.end, folder.tracks.size());
}

QDateTime newestDate(const ScannedFolder &folder)
{
    std::optional<FileTime> newest;
    for (const MusicTrack &track : folder.tracks) {
        // An empty optional is less than any value, so the first track with file info sets the
        // start. Tracks without it do not count.
        if (track.file && newest < track.file->modified)
            newest = track.file->modified;
    }
    // Without a dated track, the folder's own date stands in, and a default one if that cannot be
    // read either.
    return toDateTime(newest ? *newest : targetInfo(folder.url).value_or(FileInfo()).modified);
}

} // namespace

void listFolderTracks(std::vector<ScannedFolder> &folders, const std::stop_token &stop)
{
    forEachInParallel(folders.size(), [&](std::size_t index) {
        throwIfStopped(stop);
        listTracks(folders[index]);
    });
}

void loadFolderTracks(std::vector<ScannedFolder> &folders, const ProgressSink &progress,
                      const std::stop_token &stop)
{
    const std::vector<Batch> batches = batchesOf(folders);
    const auto readBatch = [&](std::size_t index) {
        throwIfStopped(stop);
        for (std::size_t track = batches[index].begin; track < batches[index].end; ++track)
            readTrack(*batches[index].folder, track);
    };
    forEachInParallel(batches.size(), readBatch,
                      [&](std::size_t index) { progress(progressText(batches[index])); });

    // Has to wait for all batches, since the date comes from the file info that they store.
    for (ScannedFolder &folder : folders)
        folder.modifiedAt = newestDate(folder);
}

} // namespace brumelo
