#pragma once

#include "base/Task.h"
#include "library/LibraryRecords.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace brumelo {

class AppModel;
class EditorExport;
class ExportPanel;
class ProjectBrowser;
class ProjectDocument;
class RegionEditor;
class Sheet;

/// The audio editor. It starts with the stored projects, and offers a new one made of `initialTracks`.
///
/// `onClose` is called from within a click, so the owner removes the screen with `deleteLater`. Edits
/// are saved, and reading and exporting go on, after it is gone.
class AudioEditorView : public QWidget
{
    Q_OBJECT

public:
    AudioEditorView(AppModel &app, MusicTracks initialTracks, LibraryImportDestination destination,
                    std::function<void()> onClose, QWidget *parent = nullptr);
    ~AudioEditorView() override;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void openProject(const std::shared_ptr<ProjectDocument> &document);
    void showProjectBrowser();
    void showError(const QString &message);
    Task<> offerToTrashOriginals();

    std::unique_ptr<RegionEditor> m_editor;
    std::shared_ptr<EditorExport> m_export;
    QStackedLayout *m_faces;
    ProjectBrowser *m_browser;
    ExportPanel *m_exportPanel;
    QWidget *m_projectView;
    QPointer<Sheet> m_errorAlert;
};

} // namespace brumelo
