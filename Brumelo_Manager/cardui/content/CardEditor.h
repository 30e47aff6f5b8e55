/*
 * Declares a form widget that edits a draft owned elsewhere and keeps pointers to the rows it
 * later shows, hides or retitles.
 */
#pragma once

#include "cardui/content/ModeValueRows.h"

class QCheckBox;

namespace brumelo {

class Label;
class SymbolLabel;

/// The section "Karteninhalt": the controls that the draft's mode or modifier needs.
class CardEditor : public QWidget
{
    Q_OBJECT

public:
    CardEditor(CardDraft &draft, const LibraryState &library);

private:
    LayoutItems playbackRows();
    LayoutItems modifierRows();
    void refresh();
    void refreshFolder();
    void refreshModifier();
    QString note() const;
    QString summary() const;

    // Held by reference, so the draft and the library must outlive the widget.
    CardDraft &m_draft;
    const LibraryState &m_library;
    ModeValueRows m_valueRows;
    // The row pointers have no value until playbackRows and modifierRows have run.
    QWidget *m_modeRow;
    Picker *m_folderPicker;
    QWidget *m_folderRow;
    Stepper *m_folderStepper;
    QWidget *m_modifierRow;
    Stepper *m_minutesStepper;
    QCheckBox *m_stopToggle;
    QWidget *m_pauseLevelRow;
    SymbolLabel *m_note;
    Label *m_summary;
};

} // namespace brumelo
