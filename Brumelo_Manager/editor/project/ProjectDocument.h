#pragma once

#include "base/SerialQueue.h"
#include "editor/project/ProjectStore.h"

#include <QSet>
#include <QTimer>

#include <map>
#include <memory>

namespace brumelo {

/// The titles that regions get when their files are added, by standardized path.
using TitleMap = std::map<Path, QString>;

/// A project while it is worked on. It saves its changes by itself, and lives on while it reads sources,
/// so that a result reaches the project that asked for it whatever the editor shows by then.
///
/// There is at most one document per project.
class ProjectDocument : public QObject, public std::enable_shared_from_this<ProjectDocument>
{
    Q_OBJECT

public:
    /// An empty project that is not saved yet.
    static std::shared_ptr<ProjectDocument> create(const QString &name);
    static std::shared_ptr<ProjectDocument> open(const StoredEditorProject &stored);

    ~ProjectDocument() override;

    const QUuid &projectID() const { return m_project.id; }
    const QString &projectName() const { return m_project.name; }
    const EditorSources &sources() const { return m_project.sources; }
    const EditorRegions &regions() const { return m_project.regions; }

    void setProjectName(const QString &name);
    void setSources(EditorSources sources);
    void setRegions(EditorRegions regions);

    /// Adds one region over each file that is no source yet. Runs take turns.
    Task<> addSources(Paths files, TitleMap titles);
    bool isLoading() const { return m_loadingRuns > 0; }
    const QString &progress() const { return m_progress; }

    /// Saves after a quiet moment, unless the name is empty.
    void scheduleAutosave();

    /// These three work at once and throw; a failure changes nothing.
    void saveProject();
    void rename(const QString &name);
    void deleteProject(const Path &url);

signals:
    /// The name, the sources or the regions.
    void changed();
    void loadingChanged();
    void regionAdded(const QUuid &regionID);
    void sourceRefused();
    void saved();

    /// While nobody listens, the message goes to the window's alert.
    void failed(const QString &message);

private:
    class Writer;

    explicit ProjectDocument(EditorProject project);
    static std::shared_ptr<ProjectDocument> registered(EditorProject project);

    Task<> addSource(Path file, QString title);
    EditorProject snapshot() const;
    void write(const EditorProject &project);
    Task<> autosave();
    void finishAutosave();
    void commitChange();
    void report(const QString &message);

    EditorProject m_project;
    /// Sources whose waveform is being read. They and their regions are never stored.
    QSet<QUuid> m_placeholders;
    SerialQueue m_loadingQueue;
    int m_loadingRuns = 0;
    QString m_progress;

    std::shared_ptr<Writer> m_writer;
    /// What the next autosave writes.
    EditorProject m_unsaved;
    QTimer m_autosaveTimer;
    quint64 m_saveCount = 0;
    bool m_lastSaveFailed = false;
    bool m_isDeleted = false;
};

} // namespace brumelo
