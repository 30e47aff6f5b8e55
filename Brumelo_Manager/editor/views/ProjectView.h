/*
 * Declares the view that joins the project's name, the tools and the region list with an export
 * panel handed in from outside. It keeps references to the app model and the editor, which must
 * outlive it.
 */
#pragma once

#include "editor/RegionEditor.h"
#include "editor/export/EditorExport.h"
#include "widgets/controls/Buttons.h"

class QLineEdit;

namespace brumelo {

class ProgressRow;

/// The editing face: the project's name, the tools, its regions and the export panel.
class ProjectView : public QWidget
{
    Q_OBJECT

public:
    // What the header's two buttons run to leave the view.
    struct Exits
    {
        Action showProjectBrowser;
        Action close;
    };

    ProjectView(AppModel &app, RegionEditor &editor, EditorExport &exporter, QWidget *exportPanel,
                const Exits &exits);

private:
    QLayout *header(const Exits &exits);
    QLayout *toolbar(EditorExport &exporter);
    void addLibraryTracks();
    Task<> addFiles();
    void refresh();
    void enableSplitting();

    AppModel &m_app;
    RegionEditor &m_editor;
    // These four stay null until header() and toolbar() have run in the constructor.
    QLineEdit *m_name = nullptr;
    QPushButton *m_cutSwitch = nullptr;
    QPushButton *m_splitButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    ProgressRow *m_loadingRow;
    QWidget *m_regionList;
    QWidget *m_emptyState;
};

} // namespace brumelo
