/*
 * Declares the sheet that restores an archived collection and the four ways to choose its number.
 * The predicates build on isFree, and targetNumber combines them with the choice, so the rest of
 * the class needs no rules of its own about valid targets.
 */
#pragma once

#include "base/Task.h"
#include "library/LibraryRecords.h"
#include "widgets/dialogs/Sheet.h"

#include <map>

class QRadioButton;

namespace brumelo {

class AppModel;
class Label;
class Picker;
class ProgressRow;

enum class ArchiveRestoreChoice { original, nextFree, chooseFree, moveOccupied };

/// Turns a collection of the archive back into a numbered folder. A restore goes on when the sheet closes.
class ArchiveFolderRestoreView : public Sheet
{
    Q_OBJECT

public:
    ArchiveFolderRestoreView(AppModel &app, UnassignedMusicFolder folder, QWidget *parent);

private:
    bool isFree(std::optional<int> number) const;
    bool isOriginalNumberFree() const { return isFree(m_originalNumber); }
    const MusicFolder *originalFolderOccupant() const;
    // A number can be neither free nor occupied, for instance when the collection has no former
    // number; then neither restoring in place nor moving is offered.
    bool isOriginalNumberOccupied() const { return !isOriginalNumberFree() && originalFolderOccupant(); }
    std::vector<int> selectableFreeNumbers() const;
    std::optional<int> targetNumber() const;
    QString freeNumberLabel(int number) const;

    QLayout *summary() const;
    QWidget *choiceSection();
    void applyDefaultChoice();
    void refresh();
    void refreshChoices();
    void refreshNumberPicker();
    Task<> startRestore();

    AppModel &m_app;
    UnassignedMusicFolder m_folder;
    std::optional<int> m_originalNumber;
    // Kept in ascending order, which isFree needs for its search and nextFree for finding the
    // lowest number.
    std::vector<int> m_freeNumbers;
    ArchiveRestoreChoice m_choice = ArchiveRestoreChoice::nextFree;
    // Means the collection's target with chooseFree, but the occupant's new number with
    // moveOccupied.
    std::optional<int> m_selectedFreeNumber;

    // Filled while m_choices is initialized, so it must be declared before it.
    std::map<ArchiveRestoreChoice, QRadioButton *> m_options;
    QWidget *m_choices;
    Label *m_moveNote;
    Label *m_numberTitle;
    Picker *m_number;
    QWidget *m_numberRow;
    QWidget *m_noNumber;
    QWidget *m_noNumberAdvice;
    ProgressRow *m_progress;
    QPushButton *m_restore;
};

} // namespace brumelo
