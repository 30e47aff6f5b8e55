/*
 * Renders a project to MP3 files in a temporary folder, imports them into the library and can
 * afterwards move the sources to the Trash. prepareExport checks the conditions and frames the
 * run, and startExport does the work, throwing on failure. File work goes to the background, while
 * members and signals are handled between the suspensions. Both importing and trashing can rename
 * source files, so followSources afterwards brings the recorded files and the document's paths up
 * to date. The record in m_exportedSources links an export to a later trashOriginals.
 */
#include "editor/export/EditorExport.h"

#include "audiofiles/MediaTool.h"
#include "base/Assign.h"
#include "base/Text.h"
#include "platform/files/TemporaryItem.h"
#include "platform/host/HostWording.h"

#include <QMetaMethod>

namespace brumelo {

namespace {

constexpr char destinationUnavailable[] =
    "Das ausgewählte Exportziel ist nicht mehr verfügbar. Bitte wähle einen gültigen Ordner.";

using SourceFiles = std::map<QUuid, ChosenFile>;

/// Leaves out a file that cannot be examined.
SourceFiles identify(const EditorSources &sources)
{
    SourceFiles files;
    for (const EditorSource &source : sources) {
        // The file's identity is recorded along with its path, so that it can be recognized after
        // a rename.
        if (const auto info = itemExists(source.path) ? fileInfo(source.path) : std::nullopt)
            files.emplace(source.id, ChosenFile{source.path, *info});
    }
    return files;
}

/// The name that the file has in its folder now; the old one when it is not found.
Path presentURL(const ChosenFile &chosen)
{
    try {
        // The path alone proves nothing, since after renumbering it may name a different track. If
        // a track moves from place 5 to place 4, the comparison fails here and the search below
        // finds it under its new name.
        if (fileInfo(chosen.url) == chosen.file)
            return chosen.url;
        for (const DirectoryEntry &entry : listDirectory(chosen.url.parent_path())) {
            if (!entry.isHidden() && fileInfo(entry.path) == chosen.file)
                return entry.path;
        }
    } catch (const FileError &) {
        // A folder that cannot be read was not renumbered either.
    }
    return chosen.url;
}

bool isNumberedTrack(const Path &url)
{
    return isTrackFileName(fileName(url)) && folderNumberOf(fileName(url.parent_path()));
}

} // namespace

EditorExport::EditorExport(AppModel &app, LibraryImportDestination destination)
    : m_app(app), m_destination(destination)
{
    // The destination's folder and caption are worked out from the library on each call, so a
    // change there can alter them without setDestination.
    connect(&app.library(), &LibraryModel::rootChanged, this, &EditorExport::targetChanged);
    connect(&app.library(), &LibraryModel::profilesChanged, this, &EditorExport::targetChanged);
    connect(&app.library(), &LibraryModel::contentsChanged, this, &EditorExport::targetChanged);
}

void EditorExport::setDestination(LibraryImportDestination destination)
{
    if (assign(m_destination, destination))
        emit targetChanged();
}

std::optional<Path> EditorExport::exportDestinationURL() const
{
    if (m_destination.folderNumber) {
        const MusicFolder *folder = m_app.library().folder(*m_destination.folderNumber);
        // A folder number that the library does not have gives no destination, which is what stops
        // an export.
        return folder ? std::optional(folder->url) : std::nullopt;
    }
    const auto profile = m_app.library().activeProfile();
    return profile ? std::optional(archiveURL(*profile, unassignedStorageBaseURL())) : std::nullopt;
}

std::optional<QString> EditorExport::exportTargetText() const
{
    const LibraryModel &library = m_app.library();
    if (!library.rootURL() || !exportDestinationURL())
        return std::nullopt;
    const auto profile = library.activeProfile();
    const QString workspace =
        profile ? profile->name : formatted("SD-Karte %1", fileName(*library.rootURL()));
    if (const auto number = m_destination.folderNumber) {
        // The folder can be dereferenced because exportDestinationURL has found it above.
        return formatted("%1 › Ordner %2 · %3", workspace, numberedFolderName(*number),
                         library.folder(*number)->displayName());
    }
    return formatted("%1 › Archiv", workspace);
}

bool EditorExport::isReadyFor(const ProjectDocument &document) const
{
    return !m_isExporting && !document.isLoading() && !document.regions().empty();
}

Task<> EditorExport::prepareExport(std::shared_ptr<ProjectDocument> document)
{
    if (!isReadyFor(*document))
        co_return;
    const auto ffmpeg = MediaTool::locate("ffmpeg");
    if (!ffmpeg)
        co_return report(hostText("Gebündeltes FFmpeg fehlt."));
    const auto caption = exportTargetText();
    if (!caption)
        co_return report(destinationUnavailable);

    // The coroutine holds this reference across its suspensions, so the object survives when the
    // editor lets go of it. It must therefore be owned by a shared_ptr. Nothing suspends between
    // the readiness check and setting m_isExporting, so a second run cannot slip in.
    const auto self = shared_from_this();
    m_document = document;
    // A run that fails before its sources are identified must not leave those of the previous run
    // to be followed or trashed.
    m_exportedSources.clear();
    m_isExporting = true;
    // The message doubles as the mark of success: startExport fills it only after the import, and
    // the end of this method tests it.
    m_exportCompletionMessage.clear();
    updateExportProgress(0, "Bereite Export vor …");
    try {
        co_await startExport(m_app.library(), *ffmpeg, *caption);
    } catch (const std::exception &error) {
        report(messageOf(error));
    }
    // An import that fails may have renumbered the folder too.
    co_await followSources();
    // Cleared only after followSources, so that a new run cannot start with outdated paths.
    m_isExporting = false;
    updateExportProgress(std::nullopt, {});
    // The setting is read at the end, so a change made during the run still counts.
    if (!m_exportCompletionMessage.isEmpty() && !m_keepOriginals)
        emit originalsDispensable();
}

Task<> EditorExport::startExport(LibraryModel &library, Path ffmpeg, QString caption)
{
    const ExportPlan plan{m_document->regions(), m_document->sources(), m_exportAsSeparateTracks,
                          currentEncoderSettings()};
    // Remembered before the first suspension, to be compared once rendering is done.
    const std::optional<Path> destinationURL = exportDestinationURL();
    // Checked before rendering, so a folder without enough room fails before the long work begins.
    checkTrackLimit(plan.fileCount());

    // This object has to stay in the coroutine until the import is over, because the rendered
    // files lie in its folder.
    const auto workFolder = TemporaryItem::privateFolder("brumelo-editor-");
    const ExportProgress progress =
        onMainThread(this, [this, isSeparate = plan.isSeparate](auto position, auto count, double fraction) {
            updateExportProgress(fraction, isSeparate
                                               ? formatted("Erzeuge Abschnitt %1 von %2", position, count)
                                               : "Erzeuge MP3-Mix");
        });
    // Done before rendering, so that the record describes the files as they were when the export
    // began.
    m_exportedSources = co_await inBackground([plan] { return identify(plan.sources); });
    const Paths files = co_await inBackground(
        [=, folder = workFolder.path()] { return renderExport(plan, ffmpeg, folder, progress); });

    // Another card or profile may have been opened meanwhile.
    if (exportDestinationURL() != destinationURL)
        throw Error(destinationUnavailable);
    updateExportProgress(std::nullopt,
                         formatted("Importiere %1 MP3-Datei(en) nach %2 …", files.size(), caption));
    co_await library.importFiles(files, m_destination);

    m_exportCompletionMessage = formatted("%1 MP3-Datei(en) exportiert nach %2", files.size(), caption);
    m_app.setStatus(m_exportCompletionMessage);
}

void EditorExport::checkTrackLimit(std::size_t fileCount) const
{
    const auto number = m_destination.folderNumber;
    // Reaching the maximum exactly is allowed; only exceeding it throws. The archive has no folder
    // number and is not limited here.
    if (number && m_app.library().folder(*number)->tracks.size() + fileCount > maximumTrackCount)
        throw LibraryError(LibraryError::trackLimit);
}

/// Importing and trashing renumber a folder, and a source may be one of its tracks.
Task<> EditorExport::followSources()
{
    // Kept locally, because another export may replace m_document while this one is suspended.
    const auto document = m_document;
    // The background works on its own copy and touches no members.
    const SourceFiles files = co_await inBackground([files = m_exportedSources]() mutable {
        for (auto &[id, file] : files)
            file.url = presentURL(file);
        return files;
    });
    m_exportedSources = files;

    // Read after the suspension, so edits made meanwhile are kept. Sources that were never
    // identified keep their path.
    EditorSources sources = document->sources();
    for (EditorSource &source : sources) {
        if (files.contains(source.id))
            source.path = files.at(source.id).url;
    }
    document->setSources(sources);
}

Task<> EditorExport::trashOriginals()
{
    // As in prepareExport, this keeps the object alive until the coroutine ends.
    const auto self = shared_from_this();
    try {
        co_await trashSources(m_app.library());
    } catch (const std::exception &error) {
        report(messageOf(error));
    }
}

Task<> EditorExport::trashSources(LibraryModel &library)
{
    const auto document = m_document;
    std::vector<ChosenFile> chosen;
    for (const auto &[id, file] : m_exportedSources)
        chosen.push_back(file);
    const Paths trashed = co_await library.trashFiles(chosen);

    // The path of a track that went now names another one, so the project must forget it.
    EditorSources sources = document->sources();
    // This must come before followSources. The sources still have their old paths here; afterwards
    // a surviving track may have moved to the path of a trashed one and would be removed in its
    // place.
    std::erase_if(sources, [&](const EditorSource &source) {
        return isNumberedTrack(source.path) && std::ranges::count(trashed, source.path) > 0;
    });
    document->setSources(sources);
    co_await followSources();
}

void EditorExport::updateExportProgress(std::optional<double> fraction, const QString &status)
{
    m_exportProgress = fraction;
    m_exportStatus = status;
    emit progressChanged();
}

void EditorExport::report(const QString &message)
{
    // The view's connection ends with the view, so a run that outlasts the editor reports through
    // the app instead.
    if (isSignalConnected(QMetaMethod::fromSignal(&EditorExport::failed)))
        emit failed(message);
    else
        m_app.reportError(message);
}

} // namespace brumelo
