/*
 * Declares the panel that ties the preview's playback and the export to their controls. The
 * private builders create the widgets once, and the show methods then update them on signals from
 * the editor and the exporter.
 */
#pragma once

#include "editor/RegionEditor.h"
#include "editor/export/EditorExport.h"

#include <QWidget>

class QProgressBar;
class QPushButton;
class QSlider;

namespace brumelo {

class Label;
class Picker;
class SymbolLabel;

/// The foot of the editor: the preview's transport, and the export with its target and outcome.
class ExportPanel : public QWidget
{
    Q_OBJECT

public:
    ExportPanel(const LibraryModel &library, RegionEditor &editor, EditorExport &exporter);

    /// An empty text hides the line.
    void setErrorMessage(const QString &message);

private:
    // Each builder also sets the widget members of its row, so all four must run before the first
    // show method.
    QLayout *transportRow();
    QLayout *exportRow();
    QLayout *targetLine();
    QWidget *progressRow();

    void showTransport();
    void showTarget();
    void showProgress();
    void enableExport();

    // Held by reference: the three objects must outlive the panel.
    const LibraryModel &m_library;
    RegionEditor &m_editor;
    EditorExport &m_export;

    QPushButton *m_playButton = nullptr;
    Label *m_position = nullptr;
    QSlider *m_slider = nullptr;
    Label *m_length = nullptr;

    Picker *m_destination = nullptr;
    Picker *m_form = nullptr;
    QPushButton *m_exportButton = nullptr;
    // Set by showTarget() and read by enableExport().
    bool m_hasTarget = false;

    QWidget *m_target = nullptr;
    Label *m_targetCaption = nullptr;
    Label *m_targetPath = nullptr;
    QWidget *m_noTarget = nullptr;

    QWidget *m_progress = nullptr;
    QWidget *m_spinner = nullptr;
    QProgressBar *m_bar = nullptr;
    Label *m_percentage = nullptr;
    Label *m_status = nullptr;

    // These three are created in the constructor's initializer list, the widgets above in the
    // builders.
    SymbolLabel *m_completion;
    Label *m_workspaceHint;
    Label *m_error;
};

} // namespace brumelo
