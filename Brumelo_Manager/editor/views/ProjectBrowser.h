#pragma once

#include "appmodel/AppModel.h"
#include "editor/project/ProjectDocument.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"

namespace brumelo {

class Label;

/// The editor's start screen: new projects, and the stored ones to open, rename and delete.
class ProjectBrowser : public QWidget
{
    Q_OBJECT

public:
    ProjectBrowser(AppModel &app, MusicTracks initialTracks, Action onClose);

    void reloadStoredProjects();

signals:
    void opened(const std::shared_ptr<brumelo::ProjectDocument> &document);
    void failed(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *selectionPanel();
    QLayout *startButtons();
    QWidget *projectRow(const StoredEditorProject &stored, const QString &symbol, Tone tone);

    Task<> promptNewProjectFromFiles();
    void promptNewProject(const Paths &files, const MusicTracks &tracks);
    void startNewProject(const QString &name, const Paths &files, const TitleMap &titles);
    void promptRenameProject(const StoredEditorProject &stored);
    Task<> requestDeleteProject(StoredEditorProject stored);

    /// Reloads the list after `change`, or else reports its error.
    void changeStore(const Action &change);

    AppModel &m_app;
    const MusicTracks m_initialTracks;
    QVBoxLayout *m_matchingRows = nullptr;
    QVBoxLayout *m_storedRows;
    Label *m_count;
};

} // namespace brumelo
