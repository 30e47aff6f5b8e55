#include "import/check/Reencoding.h"

#include "audiofiles/AudioCheck.h"
#include "base/Parallel.h"
#include "base/Text.h"
#include "library/LibraryModel.h"
#include "library/files/Conversion.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"

#include <QThread>

#include <deque>

namespace brumelo {

namespace {

struct Replacement
{
    TemporaryItem file;
    /// The track's file as it was before the conversion read it.
    std::optional<FileInfo> original;
};

using SharedReplacement = std::shared_ptr<const Replacement>;

/// Converts with the current quality settings, and accepts only a result that decodes.
void reencode(const Path &input, const Path &output)
{
    convertToMP3(input, output, currentEncoderSettings());
    if (AudioCheckResult::checkFile(output).health == AudioHealth::damaged)
        throw AudioImportError(AudioImportError::conversionFailed);
}

/// The first free name of "003 Original.mp3", "003 Original (2).mp3" and so on.
Path backupURL(const Path &track, const Path &folder)
{
    Path candidate = folder / fittedFileName(fileStem(track), " Original.mp3");
    for (int number = 2; fileInfo(candidate); ++number)
        candidate = folder / fittedFileName(fileStem(track), formatted(" Original (%1).mp3", number));
    return candidate;
}

SharedReplacement prepareReplacement(const Path &track)
{
    Replacement replacement{TemporaryItem(workingPath(temporaryFolder(), "brumelo-repair-", ".mp3")),
                            targetInfo(track)};
    // ffmpeg would create it for everybody to read.
    File::create(replacement.file.path(), Access::ownerOnly).close();
    reencode(track, replacement.file.path());
    return std::make_shared<Replacement>(std::move(replacement));
}

void repairFile(const Path &track, const Replacement &replacement, const Path &backupFolder)
{
    if (targetInfo(track) != replacement.original)
        throw LibraryError(LibraryError::trackChanged, fileName(track));

    // It was there when the user asked for the repair. A profile that was deleted or moved meanwhile
    // must not get its old folder back, nor an unplugged drive a folder below its empty mount point.
    if (!isDirectory(backupFolder))
        throw FileError(FileError::write, backupFolder, ENOENT);
    const Path backup = backupURL(track, backupFolder);
    copyFile(track, backup);
    try {
        flushDirectory(backupFolder);
        const File encoded = File::openForReading(replacement.file.path());
        AtomicFile staged(track, Access::shared, ".brumelo-repair-");
        staged.content().append(encoded, 0, encoded.size());
        staged.commit();
    } catch (const FileError &) {
        // Unless the old file is certainly still in its place, the backup may be all that is left of it.
        if (targetInfo(track) == replacement.original)
            removeQuietly(backup);
        throw;
    }
}

Paths reencodeInto(const Path &folder, const std::vector<ReviewedFile> &files)
{
    Paths results(files.size());
    forEachInParallel(files.size(), [&](std::size_t index) {
        const auto &[url, needsReencoding] = files[index];
        // A folder for each, since two picked files can have one name.
        results[index] = needsReencoding ? folder / QString::number(index) / url.filename() : url;
        if (needsReencoding) {
            createDirectory(results[index].parent_path());
            reencode(url, results[index]);
        }
    });
    return results;
}

} // namespace

Task<RepairOutcome> repairTracks(LibraryModel &library, MusicTracks tracks, Path backupFolder,
                                 std::function<void(QString)> progress)
{
    // Conversions run ahead, one per core, while the files are swapped one by one in their order.
    std::deque<Task<SharedReplacement>> conversions;
    std::size_t startedCount = 0;
    RepairOutcome outcome;

    for (std::size_t position = 0; position < tracks.size(); ++position) {
        while (startedCount < tracks.size() && std::ssize(conversions) < QThread::idealThreadCount())
            conversions.push_back(
                inBackground(std::bind_front(prepareReplacement, tracks[startedCount++].url)));

        const Path url = tracks[position].url;
        progress(formatted("Encodiere %1 von %2: %3", position + 1, tracks.size(), fileName(url)));
        try {
            const SharedReplacement replacement = co_await conversions.front();
            co_await library.rewriteTrack(tracks[position],
                                          [=] { repairFile(url, *replacement, backupFolder); });
            ++outcome.repairedCount;
        } catch (const std::exception &error) {
            outcome.errorLines << formatted("%1: %2", fileName(url), messageOf(error));
        }
        conversions.pop_front();
    }
    library.reload();
    co_return outcome;
}

Task<> importReviewedFiles(LibraryModel &library, std::vector<ReviewedFile> files,
                           LibraryImportDestination destination, std::function<void(QString)> progress)
{
    const ImportTarget target = library.resolveImportTarget(destination);
    const TemporaryItem folder = TemporaryItem::privateFolder("brumelo-import-review-");
    const auto count = std::ranges::count_if(files, &ReviewedFile::needsReencoding);
    if (count > 0)
        progress(count == 1 ? "Encodiere 1 auffällige Datei neu…"
                            : formatted("Encodiere %1 auffällige Dateien neu…", count));
    const Paths sources = co_await inBackground(std::bind_front(reencodeInto, folder.path(), files));
    co_await library.importFiles(sources, target, progress);
}

} // namespace brumelo
