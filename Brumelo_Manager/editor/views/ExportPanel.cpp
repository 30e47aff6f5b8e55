/*
 * Shows the preview's transport and the export controls, and passes what the user does there on to
 * the RegionEditor and the EditorExport. The constructor builds the rows, which fill the widget
 * pointers, and only then connects signals to the show methods. Each show method reads the current
 * state afresh and writes it to the widgets, so none of them depends on which change called it.
 * showTarget() and showProgress() both end in enableExport(), which combines the target, the
 * running export and the document into what can be clicked.
 */
#include "editor/views/ExportPanel.h"

#include "base/Text.h"
#include "editor/project/Regions.h"
#include "editor/views/TimeText.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Pickers.h"
#include "widgets/controls/Progress.h"
#include "widgets/look/Icons.h"

#include <QProgressBar>
#include <QSlider>

#include <cmath>

namespace brumelo {

namespace {

// QSlider counts in whole numbers, so a step is a hundredth of a second: 2.5 s stands at 250.
constexpr int sliderStepsPerSecond = 100;

/// In the picker a folder's value is its number.
constexpr int archiveValue = -1;

// Rounds to the nearest step, so 1.239 s gives 124. The upper bound of 1e9 fits a 32-bit int,
// which keeps the cast defined for very long times; negative times give 0.
int sliderValue(double seconds)
{
    return int(std::clamp(std::round(seconds * sliderStepsPerSecond), 0.0, 1e9));
}

// The width is fixed so that the slider or bar beside the number keeps its size while the digits
// change.
Label *numberLabel(int width, Qt::Alignment alignment)
{
    Label *text = label({}, TextStyle::callout, Tone::secondary);
    text->setFixedWidth(width);
    text->setAlignment(alignment | Qt::AlignVCenter);
    return text;
}

// The archive is offered only with an active profile, and comes before the folders. Without a
// profile or folders the list is empty.
std::vector<Picker::Choice> destinationChoices(const LibraryModel &library)
{
    std::vector<Picker::Choice> choices;
    if (library.activeProfile())
        choices.push_back({"Archiv", archiveValue});
    for (const MusicFolder &folder : library.folders())
        choices.push_back({numberedTitle(folder), folder.number});
    return choices;
}

} // namespace

// The row builders run inside the braces in the order in which they are written. They must have
// run before the show calls below, which use the widgets without a null check.
ExportPanel::ExportPanel(const LibraryModel &library, RegionEditor &editor, EditorExport &exporter)
    : m_library(library),
      m_editor(editor),
      m_export(exporter),
      m_completion(new SymbolLabel("checkmark.circle.fill", {}, TextStyle::callout, Tone::success)),
      m_workspaceHint(
          caption("Zum Exportieren zuerst eine SD-Karte oder ein lokales Profil als Arbeitsort öffnen.")),
      m_error(caption({}, Tone::danger)->wrapping(2))
{
    m_completion->label()->wrapping(2);
    setLayout(column(
        {transportRow(), exportRow(), targetLine(), progressRow(), m_completion, m_workspaceHint, m_error},
        {.margins = sides(16, 10)}));

    // A change in the editor can alter both the selected region and whether the document can be
    // exported, so it refreshes the transport and the export button.
    connect(&editor, &RegionEditor::changed, this, &ExportPanel::showTransport);
    connect(&editor, &RegionEditor::changed, this, &ExportPanel::enableExport);
    connect(&editor.playback(), &EditorPlayback::positionChanged, this, &ExportPanel::showTransport);
    connect(&editor.playback(), &EditorPlayback::isPlayingChanged, this, &ExportPanel::showTransport);
    connect(&exporter, &EditorExport::targetChanged, this, &ExportPanel::showTarget);
    connect(&exporter, &EditorExport::progressChanged, this, &ExportPanel::showProgress);
    showTransport();
    showTarget();
    showProgress();
    setErrorMessage({});
}

void ExportPanel::setErrorMessage(const QString &message)
{
    m_error->setTextOrHide(message);
}

// The slider works in both directions: a move by the user scrubs the editor, and showTransport()
// brings the handle to the playback position with the slider's signals blocked.
QLayout *ExportPanel::transportRow()
{
    m_playButton = named(button({}, "play.fill", [this] { m_editor.togglePreview(); }), "previewButton");
    m_position = numberLabel(58, Qt::AlignRight);
    m_length = numberLabel(58, Qt::AlignLeft);
    m_slider = named(new QSlider(Qt::Horizontal), "previewPosition", "Position");
    // An arrow key moves by 10 steps, which is 0.1 s, and a page step by 500, which is 5 s.
    m_slider->setSingleStep(sliderStepsPerSecond / 10);
    m_slider->setPageStep(5 * sliderStepsPerSecond);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_editor.scrubSelectedRegion(double(value) / sliderStepsPerSecond);
        showTransport();
    });
    // While the handle is held, showTransport() leaves it alone. This call on release lets it
    // catch up with the playback position even if no further position signal comes.
    connect(m_slider, &QSlider::sliderReleased, this, &ExportPanel::showTransport);
    return row({m_playButton, m_position, expanding(m_slider), m_length});
}

QLayout *ExportPanel::exportRow()
{
    m_destination = named(new Picker("Exportziel"), "exportDestination");
    m_destination->setMaximumWidth(300);
    // Turns the picker's value back into a destination: -1 means unassigned, any other value is a
    // folder's number.
    connect(m_destination, &Picker::picked, this, [this](const QVariant &value) {
        m_export.setDestination(value == archiveValue ? LibraryImportDestination::unassigned()
                                                      : LibraryImportDestination::folder(value.toInt()));
    });

    m_form = named(new Picker("Ausgabe", {{"Ein MP3-Mix", false}, {"Jeder Abschnitt als MP3", true}}),
                   "exportForm");
    m_form->setFixedWidth(205);
    m_form->setValue(m_export.exportAsSeparateTracks());
    connect(m_form, &Picker::picked, this,
            [this](const QVariant &value) { m_export.setExportAsSeparateTracks(value.toBool()); });

    // The document is asked for at the click and not when the row is built. The export runs on as
    // a detached task, and its state comes back through the exporter's signals.
    m_exportButton = prominent(button("Exportieren…", "square.and.arrow.up",
                                      [this] { m_export.prepareExport(m_editor.document()).detach(); }));
    return row({label("Exportziel"), expanding(m_destination, 100), space(8), label("Ausgabe"), m_form,
                stretch(), m_exportButton});
}

// Builds both faces of the line, the target with its path and the hint that there is none.
// showTarget() shows exactly one of them.
QLayout *ExportPanel::targetLine()
{
    m_targetCaption = label({}, TextStyle::caption)->elided();
    m_targetPath =
        label({}, TextStyle::caption, Tone::secondary)->monospaced()->elided(Qt::ElideMiddle)->selectable();
    m_target =
        box(row({new SymbolView("folder", Tone::primary, 14), m_targetCaption, expanding(m_targetPath)}));
    m_noTarget = new SymbolLabel("exclamationmark.triangle", "Kein gültiges Exportziel ausgewählt",
                                 TextStyle::caption, Tone::secondary);
    return column({m_target, m_noTarget});
}

QWidget *ExportPanel::progressRow()
{
    m_spinner = new Spinner;
    m_bar = new QProgressBar;
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(260);
    m_percentage = numberLabel(44, Qt::AlignRight);
    m_status = label({}, TextStyle::callout, Tone::secondary)->elided();
    m_progress =
        named(box(row({m_spinner, expanding(m_bar), m_percentage, expanding(m_status)})), "exportProgress");
    return m_progress;
}

// Without a selected region the play button is off, the length is the total of all regions and the
// slider spans one second.
void ExportPanel::showTransport()
{
    const EditorRegion *region = m_editor.selectedRegion();
    const EditorPlayback &playback = m_editor.playback();
    m_playButton->setIcon(symbolIcon(playback.isPlaying() ? "pause.fill" : "play.fill"));
    m_playButton->setAccessibleName(playback.isPlaying() ? "Pause" : "Abspielen");
    m_playButton->setEnabled(region);
    m_position->setText(shortTimeText(playback.position()));
    m_length->setText(shortTimeText(region ? region->length() : totalRegionDuration(m_editor.regions())));

    const QSignalBlocker quiet(m_slider);
    // The slider ends at the region's end, while the label above gives the region's length: with
    // an end of 25 s and a length of 15 s the maximum is 2500. The blocker is needed here too, as
    // a lower maximum can change the value, and valueChanged would then scrub the editor and call
    // this method again.
    m_slider->setMaximum(sliderValue(std::max(region ? region->end : 0, 1.0)));
    if (!m_slider->isSliderDown())
        m_slider->setValue(sliderValue(playback.position()));
}

// Fills the choices anew each time, since the profile and the folders can differ from the last
// call. They are set before the value, so that the value is chosen from the current list.
void ExportPanel::showTarget()
{
    m_destination->setChoices(destinationChoices(m_library));
    // A destination without a folder number is the archive.
    m_destination->setValue(m_export.destination().folderNumber.value_or(archiveValue));

    const std::optional<QString> text = m_export.exportTargetText();
    m_hasTarget = text.has_value();
    m_targetCaption->setText(text.value_or(QString()));
    m_targetCaption->setToolTip(plainToolTip(m_targetCaption->text()));
    m_targetPath->setText(toText(m_export.exportDestinationURL().value_or(Path())));
    m_targetPath->setToolTip(plainToolTip(m_targetPath->text()));
    m_target->setVisible(m_hasTarget);
    m_noTarget->setVisible(!m_hasTarget);
    m_workspaceHint->setVisible(!m_library.rootURL());
    enableExport();
}

// Without a fraction the spinner stands in for the bar and the percentage is hidden. A fraction of
// 0.426 gives 43 percent.
void ExportPanel::showProgress()
{
    const std::optional<double> fraction = m_export.exportProgress();
    const QString &status = m_export.exportStatus();
    const int percent = int(std::lround(fraction.value_or(0) * 100));
    m_spinner->setVisible(!fraction);
    m_bar->setVisible(fraction.has_value());
    m_bar->setValue(percent);
    m_percentage->setTextOrHide(fraction ? formatted("%1 %", percent) : QString());
    m_status->setText(status);
    // Gives a screen reader the status and the percentage as one text, as the row is made of
    // separate widgets.
    m_progress->setAccessibleName(fraction ? formatted("%1, %2 Prozent", status, percent) : status);
    m_progress->setVisible(m_export.isExporting());

    m_completion->setText(m_export.exportCompletionMessage());
    m_completion->setVisible(!m_export.exportCompletionMessage().isEmpty());
    enableExport();
}

// The destination is locked during an export. The button relies on m_hasTarget as showTarget()
// last left it, so that method sets it before it calls this one.
void ExportPanel::enableExport()
{
    m_destination->setEnabled(m_library.rootURL() && !m_export.isExporting());
    m_exportButton->setEnabled(m_hasTarget && m_export.isReadyFor(*m_editor.document()));
}

} // namespace brumelo
