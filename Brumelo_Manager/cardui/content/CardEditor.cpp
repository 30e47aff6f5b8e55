/*
 * Builds one form with the controls for both kinds of card, then only shows, hides and relabels
 * them. A control writes to the shared CardDraft, the draft emits changed, and refresh reads the
 * draft back into the form. The widget stores no card values itself, so what is on screen follows
 * from the draft and the library's folders. ModeValueRows takes care of the two mode values within
 * the same refresh.
 */
#include "cardui/content/CardEditor.h"

#include "base/Text.h"
#include "cardui/Notes.h"
#include "cardui/content/DraftControls.h"
#include "cardui/content/PlaybackModeSelector.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"

namespace brumelo {

using Values = CardDraft::Values;

namespace {

// A modifier without a case gets an empty string, which makes refresh hide the note.
QString firmwareNote(BrumeloModifier modifier)
{
    switch (modifier) {
    case BrumeloModifier::bluetoothToggle:
        return "Benötigt eine Brumelo-Firmware mit BT_MODULE.";
    case BrumeloModifier::jukebox:
        return "Benötigt eine Brumelo-Firmware mit MODIFICATION_CARD_JUKEBOX.";
    case BrumeloModifier::pauseAfterTrack:
        return "Benötigt eine Brumelo-Firmware mit MODIFICATION_CARD_PAUSE_AFTER_TRACK.";
    case BrumeloModifier::standbyTimerToggle:
        return "Benötigt Brumelo-ZEV 3.3.2 oder neuer.";
    case BrumeloModifier::endlessToggle:
        return "Benötigt Brumelo-ZEV 3.3.3 oder neuer.";
    default:
        return {};
    }
}

} // namespace

CardEditor::CardEditor(CardDraft &draft, const LibraryState &library)
    : m_draft(draft), m_library(library), m_valueRows(draft), m_note(infoNote()), m_summary(caption())
{
    LayoutItems rows{pickerRow(draftPicker(draft, &Values::category, "Kategorie",
                                           {{"Wiedergabekarte", int(CardEditorCategory::playback)},
                                            {"Sonderkarte", int(CardEditorCategory::modifier)}}))};
    // The list fixes the order on the form: mode and folder, the mode's values, the modifier's
    // controls, then note and summary. playbackRows and modifierRows also set the member pointers
    // that refresh uses, so they must run before it.
    for (const LayoutItems &more :
         {playbackRows(), m_valueRows.rows(), modifierRows(), LayoutItems{m_note, m_summary}})
        rows.insert(rows.end(), more.begin(), more.end());
    setLayout(column({formSection("Karteninhalt", rows)}));

    connect(&draft, &CardDraft::changed, this, &CardEditor::refresh);
    refresh();
}

LayoutItems CardEditor::playbackRows()
{
    m_modeRow = new PlaybackModeSelector("Kartenart", m_draft);
    m_folderPicker = draftPicker(m_draft, &Values::folder, "Ordner");
    m_folderRow = pickerRow(m_folderPicker);
    m_folderStepper = draftStepper(m_draft, &Values::folder, "folder");
    m_folderStepper->setRange(1, 99);
    return {m_modeRow, m_folderRow, m_folderStepper};
}

LayoutItems CardEditor::modifierRows()
{
    std::vector<Picker::Choice> modifiers;
    for (const BrumeloModifier modifier : allModifiers())
        modifiers.push_back({displayName(modifier), int(modifier)});

    m_modifierRow = pickerRow(draftPicker(m_draft, &Values::modifier, "Sonderkarte", modifiers));
    m_minutesStepper = draftStepper(m_draft, &Values::sleepTimerMinutes, "sleepTimerMinutes");
    // Unlike the pickers and steppers, this toggle has no binding that brings the draft's value
    // back; refreshModifier does that.
    m_stopToggle = toggle("Nach dem aktuellen Track stoppen",
                          [this](bool isOn) { m_draft.set(&Values::stopAfterCurrentTrack, isOn); });
    // The labels count from 1 but the stored values from 0: picking "3" stores 2.
    m_pauseLevelRow = pickerRow(
        draftPicker(m_draft, &Values::danceDifficulty, "Pausenstufe", {{"1", 0}, {"2", 1}, {"3", 2}}));
    return {m_modifierRow, m_minutesStepper, m_stopToggle, m_pauseLevelRow};
}

void CardEditor::refresh()
{
    m_modeRow->setVisible(!m_draft.isModifierCard());
    refreshFolder();
    m_valueRows.refresh();
    refreshModifier();
    m_note->setText(note());
    m_note->setVisible(!note().isEmpty());
    m_summary->setText(summary());
}

void CardEditor::refreshFolder()
{
    const Values &values = m_draft.values();
    const bool needsFolder = !m_draft.isModifierCard() && playsFolder(values.mode);
    // At most one of the two folder controls shows. With folder 42 chosen and only folders 1 to 20
    // in the library, the picker has no entry for it, so the stepper takes over.
    const bool isInLibrary = m_draft.libraryFolder() != nullptr;

    std::vector<Picker::Choice> folders;
    for (const MusicFolder &folder : m_library.folders())
        folders.push_back(
            {formatted("%1 — %2", zeroPadded(folder.number, 2), folder.displayName()), folder.number});
    // The binding made in draftPicker was connected before refresh, so on a change it has already
    // set the value against the old choices. It is set again here, once the new ones are in.
    m_folderPicker->setChoices(folders);
    m_folderPicker->setValue(values.folder);
    m_folderRow->setVisible(needsFolder && isInLibrary);
    m_folderStepper->setTitle(formatted("Ordner %1", zeroPadded(values.folder, 2)));
    m_folderStepper->setVisible(needsFolder && !isInLibrary);
}

void CardEditor::refreshModifier()
{
    const Values &values = m_draft.values();
    const bool isModifier = m_draft.isModifierCard();
    const bool isSleepTimer = isModifier && values.modifier == BrumeloModifier::sleepTimer;

    m_modifierRow->setVisible(isModifier);
    m_minutesStepper->setVisible(isSleepTimer);
    m_minutesStepper->setTitle(
        formatted(values.sleepTimerMinutes == 1 ? "Laufzeit: %1 Minute" : "Laufzeit: %1 Minuten",
                  values.sleepTimerMinutes));
    m_minutesStepper->setRange(1, m_draft.longestSleepTimer());
    m_stopToggle->setVisible(isSleepTimer);
    m_stopToggle->setChecked(values.stopAfterCurrentTrack);
    m_pauseLevelRow->setVisible(isModifier && usesPauseLevel(values.modifier));
}

// For a range mode the test matches picksTracks in ModeValueRows::refresh, so the hint appears
// just when start and end track are stepped by number. The two conditions have to change together.
QString CardEditor::note() const
{
    const Values &values = m_draft.values();
    if (m_draft.isModifierCard())
        return firmwareNote(values.modifier);
    if (!isRangeMode(values.mode) || m_draft.trackCount() > 0)
        return {};
    return formatted(
        "Keine Trackliste für Ordner %1 geladen. Start- und Endtrack müssen daher numerisch angegeben werden.",
        zeroPadded(values.folder, 2));
}

// With folder 7 the line ends in "Ordner 07". A mode that plays no folder shows its name alone,
// and a modifier card shows 00 whatever folder the draft still holds.
QString CardEditor::summary() const
{
    const Values &values = m_draft.values();
    if (m_draft.isModifierCard())
        return formatted("%1 · Ordnernummer 00", displayName(values.modifier));
    if (!playsFolder(values.mode))
        return displayName(values.mode);
    return formatted("%1 · Ordner %2", displayName(values.mode), zeroPadded(values.folder, 2));
}

} // namespace brumelo
