/*
 * Switches between the project browser and the project view, and ties both to one RegionEditor and
 * one EditorExport. A project opened in the browser goes to the editor first and then comes to the
 * front. Failures of the browser, the editor and the export all end in showError. The export is
 * shared because a run may outlast this widget, whereas the editor belongs to it alone.
 */
#include "editor/AudioEditorView.h"

#include "editor/RegionEditor.h"
#include "editor/views/ExportPanel.h"
#include "editor/views/ProjectBrowser.h"
#include "editor/views/ProjectView.h"
#include "widgets/dialogs/Prompts.h"

#include <QHideEvent>
#include <QStackedLayout>

namespace brumelo {

AudioEditorView::AudioEditorView(AppModel &app, MusicTracks initialTracks,
                                 LibraryImportDestination destination, std::function<void()> onClose,
                                 QWidget *parent)
    : QWidget(parent),
      m_editor(std::make_unique<RegionEditor>()),
      m_export(std::make_shared<EditorExport>(app, destination)),
      m_faces(new QStackedLayout(this)),
      m_browser(new ProjectBrowser(app, std::move(initialTracks), onClose)),
      m_exportPanel(new ExportPanel(app.library(), *m_editor, *m_export)),
      m_projectView(
          new ProjectView(app, *m_editor, *m_export, m_exportPanel,
                          {.showProjectBrowser = [this] { showProjectBrowser(); }, .close = onClose}))
{
    m_faces->addWidget(m_browser);
    m_faces->addWidget(m_projectView);

    connect(m_browser, &ProjectBrowser::opened, this, &AudioEditorView::openProject);
    connect(m_browser, &ProjectBrowser::failed, this, &AudioEditorView::showError);
    connect(m_editor.get(), &RegionEditor::failed, this, &AudioEditorView::showError);
    connect(m_editor.get(), &RegionEditor::saved, this, [this] {
        if (m_browser->isVisible())
            m_browser->reloadStoredProjects();
    });
    connect(m_export.get(), &EditorExport::failed, this, &AudioEditorView::showError);
    connect(m_export.get(), &EditorExport::originalsDispensable, this,
            [this] { offerToTrashOriginals().detach(); });
    // Stopping also unloads the file, so the preview lets go of it before the eject.
    connect(&app.library(), &LibraryModel::aboutToEject, &m_editor->playback(), &EditorPlayback::stop);
}

AudioEditorView::~AudioEditorView()
{
    // They refer to the members, which would go before them.
    delete m_projectView;
    // The QPointer is null once the alert has been deleted, and deleting null does nothing.
    delete m_errorAlert;
}

void AudioEditorView::hideEvent(QHideEvent *event)
{
    // A window that is only minimized plays on.
    if (!event->spontaneous())
        m_editor->playback().stop();
}

void AudioEditorView::openProject(const std::shared_ptr<ProjectDocument> &document)
{
    // The editor gets the document before the switch, so the project view does not come up with
    // the previous project.
    m_editor->setDocument(document);
    m_faces->setCurrentWidget(m_projectView);
    m_projectView->setFocus();
}

void AudioEditorView::showProjectBrowser()
{
    m_editor->playback().stop();
    m_faces->setCurrentWidget(m_browser);
}

void AudioEditorView::showError(const QString &message)
{
    // A later failure takes the place of one that is still shown.
    if (m_errorAlert)
        m_errorAlert->reject();
    const QString text = message.isEmpty() ? "Unbekannter Fehler" : message;
    // This has to follow the reject above: the old alert's finished signal clears the panel, and
    // would otherwise wipe out the new message.
    m_exportPanel->setErrorMessage(text);
    m_errorAlert = new PromptSheet({.title = "Fehler", .message = text, .cancelTitle = "OK"}, this);
    // With the panel as context the connection ends when the panel is deleted, so an alert that
    // finishes later does not reach it.
    connect(m_errorAlert, &QDialog::finished, m_exportPanel, [this] { m_exportPanel->setErrorMessage({}); });
    m_errorAlert->present();
}

Task<> AudioEditorView::offerToTrashOriginals()
{
    const auto choice = co_await ask(
        this,
        {.title = "Originaldateien löschen?",
         .message =
             "Die Exporte wurden erfolgreich in die Bibliothek übernommen. Die Quelldateien werden in den Papierkorb verschoben.",
         .choices = {{.title = "Originale in den Papierkorb legen", .isDestructive = true}},
         .cancelTitle = "Behalten"});
    // Dismissing the question gives no choice and leaves the originals where they are.
    if (!choice)
        co_return;
    // The preview may have one of these files open, so it is unloaded before they are moved.
    m_editor->playback().stop();
    m_export->trashOriginals().detach();
}

} // namespace brumelo
