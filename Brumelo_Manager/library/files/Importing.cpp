#include "library/files/Importing.h"

#include "base/Parallel.h"
#include "library/LibraryError.h"
#include "library/files/ArchiveNames.h"
#include "library/files/Attempt.h"
#include "library/files/Conversion.h"
#include "library/files/Numbering.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/host/Locations.h"

namespace brumelo {

namespace {

void prepareImportSource(const Path &source, const Path &prepared, const EncoderSettings &settings)
{
    if (!supportedImportExtensions().contains(lowerExtension(source)))
        throw AudioImportError(AudioImportError::unsupported, toText(source.extension()).mid(1));
    if (prepared != source)
        convertToMP3(source, prepared, settings);
}

/// The user knows the file by the name that they chose, not by that of its copy or conversion.
void copyImportFile(const Path &source, const Path &file, const Path &target)
{
    naming(source, [&] { copyFile(file, target); });
}

/// Under a working name until it is whole, so that a crash leaves no track cut short.
void stageImportFile(const Path &source, const Path &file, const Path &target)
{
    const TemporaryItem partial(workingPath(target.parent_path(), ".brumelo-import-", ".partial"));
    copyImportFile(source, file, partial.path());
    naming(source, [&] {
        moveItem(partial.path(), target);
        // FAT writes the entry that names the copy's clusters with the file, not with its folder.
        flushFile(target);
    });
}

} // namespace

PreparedImport prepareImportSources(const Paths &sources)
{
    PreparedImport prepared;
    for (const Path &source : sources) {
        if (lowerExtension(source) == "mp3") {
            prepared.files.push_back(source);
        } else {
            // Named as ours, so that the next start removes what a crash leaves.
            prepared.files.push_back(workingPath(temporaryFolder(), "brumelo-import-", ".mp3"));
            prepared.converted.emplace_back(prepared.files.back());
        }
    }
    const EncoderSettings settings = currentEncoderSettings();
    forEachInParallel(sources.size(), [&](std::size_t index) {
        prepareImportSource(sources[index], prepared.files[index], settings);
    });
    return prepared;
}

void addFilesToFolder(const Paths &sources, const Paths &files, const Path &folder,
                      const ProfileCatalog &catalog)
{
    const auto existing = listTrackFiles(folder).size();
    if (existing + files.size() > maximumTrackCount) {
        normalizeFolderTracks(folder, catalog);
        throw LibraryError(LibraryError::trackLimit);
    }

    // Copied before the gaps are closed, since a source may be one of this folder's own tracks.
    const TemporaryItem staging(workingPath(folder, ".brumelo-import-"));
    naming(sources.empty() ? folder : sources.front(), [&] {
        createDirectory(staging.path());
        // Or a cut leaves the copies in a folder that no entry holds, and fsck.fat puts them at the root.
        Changes{folder}.flush();
    });
    for (std::size_t index = 0; index < files.size(); ++index)
        stageImportFile(sources[index], files[index], staging.path() / trackFileName(index));

    const auto first = normalizeFolderTracks(folder, catalog);
    Paths targets;
    while (targets.size() < files.size())
        targets.push_back(folder / trackFileName(first + targets.size()));
    // A record left under one of these names would win over the new file's own picture.
    catalog.removeRecords(targets);

    const auto flushPlaced = [&] { naming(folder, [&] { Changes{staging.path(), folder}.flush(); }); };
    // A staging folder left behind is no failure, and the next scan removes it; but after a failure the
    // copies that it still holds would come back as tracks.
    const auto removeStaging = [&] {
        removeQuietly(staging.path());
        flushRemovalQuietly(folder);
    };
    try {
        for (std::size_t index = 0; index < files.size(); ++index)
            naming(sources[index], [&] { moveItem(staging.path() / trackFileName(index), targets[index]); });
    } catch (const std::exception &) {
        // The tracks that have arrived stay, and must last as on success before the error is shown.
        if (!attempt(flushPlaced))
            removeStaging();
        throw;
    }
    flushPlaced();
    removeStaging();
}

void copyFilesToArchive(const Paths &sources, const Paths &files, const Path &archive,
                        const ProfileCatalog &catalog)
{
    ArchiveNames names(archive);
    Paths targets;
    for (const Path &source : sources)
        targets.push_back(names.uniqueArchiveFileName(source));
    catalog.removeRecords(targets);

    try {
        for (std::size_t index = 0; index < files.size(); ++index)
            stageImportFile(sources[index], files[index], targets[index]);
    } catch (const std::exception &) {
        attempt([&] { Changes{archive}.flush(); });
        throw;
    }
    Changes{archive}.flush();
}

} // namespace brumelo
