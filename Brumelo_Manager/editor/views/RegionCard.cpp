/*
 * Shows and edits one region through a row for title and order, a waveform and a row for the
 * bounds. The constructor only builds and connects the controls; showRegion fills them from the
 * shared RegionEditor and has to run again when the region or its index changes. User input goes
 * the other way, as calls on that editor, and the display follows when showRegion next runs.
 * Moving and joining go by the index last shown, everything else by the region's ID.
 */
#include "editor/views/RegionCard.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "editor/views/TimeText.h"
#include "editor/views/WaveformView.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"

#include <QApplication>
#include <QPainter>

namespace brumelo {

/// Seconds with two fraction digits. Only what the user typed is committed, so that passing through the
/// field does not round a bound; anything but a number is put back.
class TimeField : public QLineEdit
{
public:
    explicit TimeField(std::function<void(double)> commit)
    {
        setPlaceholderText("0");
        setAlignment(Qt::AlignRight);
        // Wide enough for ten hours.
        setFixedWidth(std::max(70, fontMetrics().horizontalAdvance("00000,00") + 22));
        connect(this, &QLineEdit::editingFinished, this, [this, commit = std::move(commit)] {
            if (const auto seconds = isModified() ? parseTimeField(text()) : std::nullopt)
                commit(*seconds);
            // Read after the commit, so that a bound which setSeconds stored in the meantime is
            // the one shown. setText also clears the modified flag, and the next edit starts
            // afresh.
            setText(timeFieldText(m_seconds));
        });
    }

    // Half-typed text survives a refresh that leaves the bound as it was: the field is modified
    // and assign reports no change. A bound that did change replaces the typed text.
    void setSeconds(double seconds)
    {
        if (assign(m_seconds, seconds) || !isModified())
            setText(timeFieldText(seconds));
    }

private:
    double m_seconds = 0;
};

// Until showRegion has run the controls hold no region's data. RegionList relies on this to
// measure the height of a card with a null ID.
RegionCard::RegionCard(RegionEditor &editor, QUuid regionID, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_regionID(regionID)
{
    setLayout(column({titleRow(), waveform(), trimRow()}, {.spacing = 6, .margins = sides(12, 8)}));
}

QLayout *RegionCard::titleRow()
{
    m_title = named(textField("Abschnittsname", {}, "Abschnittsname"), "regionTitle");
    m_title->setFrame(false);
    m_title->setFont(textFont(TextStyle::headline));
    // With a transparent base colour the card's own background, which depends on the selection,
    // shows behind the title.
    QPalette seeThrough = m_title->palette();
    seeThrough.setColor(QPalette::Base, Qt::transparent);
    m_title->setPalette(seeThrough);
    // textEdited reports only what the user types, so the setText in showRegion does not come back
    // as a new title.
    connect(m_title, &QLineEdit::textEdited, this,
            [this](const QString &title) { m_editor.setRegionTitle(m_regionID, title); });

    m_range = label({}, TextStyle::callout, Tone::secondary);
    // m_index is read at the click, not when the button is built, so a card that was reused at
    // another position still moves its own region.
    m_upButton = symbolButton("arrow.up", "Nach oben", [this] { m_editor.moveRegion(m_index, -1); });
    m_downButton = symbolButton("arrow.down", "Nach unten", [this] { m_editor.moveRegion(m_index, 1); });

    // The callback reads m_index and the possible joins at the time it fills the menu, and enables
    // each direction on its own.
    QMenu *joinMenu = dynamicMenu([this](QMenu *menu) {
        addEntry(menu, "Mit vorherigem Abschnitt verbinden", "arrow.up.to.line", [this] {
            m_editor.joinWithPrevious(m_index);
        })->setEnabled(m_editor.canJoinWithPrevious(m_index));
        addEntry(menu, "Mit nächstem Abschnitt verbinden", "arrow.down.to.line", [this] {
            m_editor.joinWithNext(m_index);
        })->setEnabled(m_editor.canJoinWithNext(m_index));
    });
    m_joinButton = flat(menuButton({}, "arrow.left.arrow.right", joinMenu));
    m_joinButton->setToolTip("Mit angrenzendem Abschnitt verbinden");
    m_joinButton->setAccessibleName(m_joinButton->toolTip());

    m_playButton =
        symbolButton("play.fill", "Abschnitt abspielen", [this] { m_editor.playRegion(m_regionID); });
    m_playButton->setAccessibleName("Abspielen");

    return row({new SymbolView("line.3.horizontal", Tone::tertiary), expanding(m_title), m_range,
                row({m_upButton, m_downButton, m_joinButton, m_playButton}, {.spacing = 2})});
}

QWidget *RegionCard::waveform()
{
    m_waveform = new WaveformView;
    m_loadingNote = new ProgressRow("Wellenform wird geladen…");
    // The note lies on top of the waveform and would otherwise catch the presses meant for it.
    m_loadingNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loadingNote->setMinimumWidth(220);
    m_waveform->setLayout(row({stretch(), aligned(m_loadingNote, Qt::AlignVCenter), stretch()}));

    // Ties a waveform signal that carries a time to an editor operation. The ID is added here,
    // because the waveform does not know which region it shows.
    const auto forward = [this](auto signal, void (RegionEditor::*operation)(QUuid, double)) {
        connect(m_waveform, signal, this,
                [=, this](double time) { (m_editor.*operation)(m_regionID, time); });
    };
    forward(&WaveformView::seekRequested, &RegionEditor::seekInRegion);
    forward(&WaveformView::cutRequested, &RegionEditor::splitRegion);
    forward(&WaveformView::trimStartRequested, &RegionEditor::trimRegionStart);
    forward(&WaveformView::trimEndRequested, &RegionEditor::trimRegionEnd);
    // Each card may listen to the same playback: the waveform itself leaves out a playhead that
    // lies outside its region.
    connect(&m_editor.playback(), &EditorPlayback::positionChanged, this,
            [this] { m_waveform->setPlayhead(m_editor.playback().position()); });
    return m_waveform;
}

QLayout *RegionCard::trimRow()
{
    // Eliding in the middle keeps both the beginning and the extension of a long file name.
    m_sourceName = label({}, TextStyle::caption, Tone::secondary)->elided(Qt::ElideMiddle);
    // Typed bounds take the same editor operations as dragged handles, so both ways obey the same
    // limits.
    m_start = named(new TimeField([this](double time) { m_editor.trimRegionStart(m_regionID, time); }),
                    "regionStart", "Start");
    m_end = named(new TimeField([this](double time) { m_editor.trimRegionEnd(m_regionID, time); }),
                  "regionEnd", "Ende");
    m_resetButton = button("Zurücksetzen", [this] { m_editor.resetRegion(m_regionID); });
    return row({expanding(m_sourceName), label("Start", TextStyle::callout, Tone::secondary), m_start,
                label("Ende", TextStyle::callout, Tone::secondary), m_end, m_resetButton});
}

// The index must be a valid position in regions(). It is stored for the buttons, which use it
// until the next call.
void RegionCard::showRegion(int index)
{
    const EditorRegion &region = m_editor.regions()[index];
    const EditorSource *source = m_editor.sourceOf(region);
    m_index = index;
    // The selection is compared by address, so selectedRegion() has to point into the same
    // container that regions() returns.
    if (assign(m_isSelected, m_editor.selectedRegion() == &region))
        update();

    // Setting an equal text would still throw the cursor to the end while the user is typing. A
    // title that did change is shown from its beginning.
    if (m_title->text() != region.title) {
        m_title->setText(region.title);
        m_title->setCursorPosition(0);
    }
    m_range->setText(formatted("%1 – %2", shortTimeText(region.start), shortTimeText(region.end)));
    // Every card has the same buttons; a screen reader tells them apart by the region's title.
    for (QWidget *control : std::initializer_list<QWidget *>{m_upButton, m_downButton, m_joinButton,
                                                             m_playButton, m_start, m_end, m_resetButton})
        control->setAccessibleDescription(region.title);
    m_upButton->setEnabled(index > 0);
    // With three regions the last index is 2, and 2 + 1 < 3 fails, so the last card cannot move
    // down.
    m_downButton->setEnabled(index + 1 < std::ssize(m_editor.regions()));
    m_joinButton->setEnabled(m_editor.canJoinWithPrevious(index) || m_editor.canJoinWithNext(index));

    m_waveform->setContent({.peaks = source ? source->peaks : Peaks(),
                            .start = region.start,
                            .end = region.end,
                            .duration = source ? source->duration : 1,
                            .isSelected = m_isSelected,
                            .isCutToolEnabled = m_editor.cutToolEnabled()});
    // Follows setContent, since the bounds given there decide whether the playhead is visible.
    m_waveform->setPlayhead(m_editor.playback().position());
    m_loadingNote->setVisible(!source || source->peaks.isEmpty());

    m_sourceName->setText(source ? fileName(source->path) : "Quelle fehlt");
    m_start->setSeconds(region.start);
    m_end->setSeconds(region.end);
}

// RegionList links the controls in exactly this order, so a new control belongs here at the place
// where it stands in the card.
std::vector<QWidget *> RegionCard::controls() const
{
    return {m_title, m_upButton, m_downButton, m_joinButton, m_playButton, m_start, m_end, m_resetButton};
}

void RegionCard::retire()
{
    // Otherwise the focus would move on to the next card, and the list would scroll after it.
    if (QWidget *focused = QApplication::focusWidget(); isAncestorOf(focused))
        focused->clearFocus();
    hide();
    // The object lives on until control returns to the event loop, so a button of this card can
    // finish the click that led here.
    deleteLater();
}

void RegionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_isSelected)
        paintRounded(painter, rect(), 8, color(Tone::accent, 0.09), color(Tone::accent, 0.45));
    else
        paintRounded(painter, rect(), 8, color(Surface::content), color(Surface::separator));
}

// Gets presses on the bare card and on children that ignore them. WaveformView accepts its
// presses, so those do not arrive here.
void RegionCard::mousePressEvent(QMouseEvent *)
{
    m_editor.selectRegion(m_regionID);
}

} // namespace brumelo
