#pragma once

#include "appmodel/AppModel.h"
#include "editor/export/ExportRendering.h"
#include "editor/project/ProjectDocument.h"

namespace brumelo {

/// The editor's export: its settings, and the run that renders a project and hands the files to the
/// library. A run keeps this object alive, so that it goes on when the editor is closed.
class EditorExport : public QObject, public std::enable_shared_from_this<EditorExport>
{
    Q_OBJECT

public:
    EditorExport(AppModel &app, LibraryImportDestination destination);

    LibraryImportDestination destination() const { return m_destination; }
    void setDestination(LibraryImportDestination destination);
    bool exportAsSeparateTracks() const { return m_exportAsSeparateTracks; }
    void setExportAsSeparateTracks(bool isSeparate) { m_exportAsSeparateTracks = isSeparate; }
    bool keepOriginals() const { return m_keepOriginals; }
    void setKeepOriginals(bool keep) { m_keepOriginals = keep; }

    /// The destination's folder and caption; nothing while the open library does not have it.
    std::optional<Path> exportDestinationURL() const;
    std::optional<QString> exportTargetText() const;

    bool isExporting() const { return m_isExporting; }
    /// Nothing while the step that runs cannot be measured.
    std::optional<double> exportProgress() const { return m_exportProgress; }
    const QString &exportStatus() const { return m_exportStatus; }
    const QString &exportCompletionMessage() const { return m_exportCompletionMessage; }

    /// Whether the project has regions, all of them read, and no export is running.
    bool isReadyFor(const ProjectDocument &document) const;

    /// Exports the project as it is now. Failures go to `failed`.
    Task<> prepareExport(std::shared_ptr<ProjectDocument> document);

    /// Moves the very files that the last export was made from to the Trash.
    Task<> trashOriginals();

signals:
    /// The destination, or the library that it lies in.
    void targetChanged();
    /// `isExporting`, the progress, the status or the completion message.
    void progressChanged();

    /// After a success while `keepOriginals` is off: the user may now choose `trashOriginals`.
    void originalsDispensable();

    /// While nobody listens, the message goes to the window's alert.
    void failed(const QString &message);

private:
    Task<> startExport(LibraryModel &library, Path ffmpeg, QString caption);
    Task<> trashSources(LibraryModel &library);
    Task<> followSources();
    void checkTrackLimit(std::size_t fileCount) const;
    void updateExportProgress(std::optional<double> fraction, const QString &status);
    void report(const QString &message);

    AppModel &m_app;
    LibraryImportDestination m_destination;
    bool m_exportAsSeparateTracks = true;
    bool m_keepOriginals = true;

    bool m_isExporting = false;
    std::optional<double> m_exportProgress;
    QString m_exportStatus;
    QString m_exportCompletionMessage;

    /// The project of the last export, and its source files by source id.
    std::shared_ptr<ProjectDocument> m_document;
    std::map<QUuid, ChosenFile> m_exportedSources;
};

} // namespace brumelo
