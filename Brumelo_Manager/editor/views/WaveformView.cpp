/*
 * Draws a source's peaks with one region between two handles, and turns mouse input into requests
 * in seconds. A press fixes one target, which holds until the release: handles send trims while
 * they are dragged, seeking and cutting wait for the release. The view does not move its own
 * bounds; they change when the owner answers with setContent. xOf and timeAt convert between
 * seconds and pixels for painting and input alike.
 */
#include "editor/views/WaveformView.h"

#include "base/Assign.h"
#include "editor/views/TimeText.h"
#include "widgets/look/Icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace brumelo {

namespace {

// Counts on both sides of a bound, so a handle can be caught well outside its painted width of 9.
constexpr double handleReach = 18;
constexpr double handleWidth = 9;
// Keeps a source of length zero from causing a division by zero.
constexpr double shortestDuration = 0.001;

/// Unlike std::clamp it allows a view so narrow that the limits cross; the upper one then wins.
double inset(double x, double margin, double width)
{
    // At a width of 10 and a margin of 10 the limits are 10 and 0, and the result is 0.
    return std::min(std::max(x, margin), width - margin);
}

QCursor scissorsCursor()
{
    // The hot spot is the centre of the 20 by 20 picture.
    return QCursor(symbolIcon("scissors").pixmap(20, 20), 10, 10);
}

} // namespace

WaveformView::WaveformView()
{
    setFixedHeight(80);
    // Without tracking, moves would arrive only while a button is held, and the cut mark could not
    // follow the pointer.
    setMouseTracking(true);
    setAccessibleName("Wellenform");
}

void WaveformView::setContent(const Content &content)
{
    if (!assign(m_content, content))
        return;
    // The pointer may be resting on the view when the tool is switched off, so mark and cursor go
    // without waiting for a move.
    if (!content.isCutToolEnabled)
        setHoveredTime(std::nullopt);
    update();
}

// Repaints only the old and the new strip. As the strip sits on whole pixels, a step smaller than
// a pixel often repaints nothing.
void WaveformView::setPlayhead(double playhead)
{
    const QRect before = playheadRect().toAlignedRect();
    m_playhead = playhead;
    const QRect after = playheadRect().toAlignedRect();
    if (after != before)
        update(QRegion(before) + after);
}

// At 200 seconds on 800 pixels, second 50 lies at 200, and timeAt(200) gives 50 again.
double WaveformView::xOf(double time) const
{
    return time / std::max(m_content.duration, shortestDuration) * std::max(width(), 1);
}

double WaveformView::timeAt(double x) const
{
    // Clamped, because a drag goes on outside the view: beyond the edges it yields 0 or the full
    // duration.
    return std::clamp(x / std::max(width(), 1), 0.0, 1.0) * std::max(m_content.duration, shortestDuration);
}

// A bound within reach takes precedence over cutting and seeking, and the nearer one wins. With
// bounds at 100 and 130, a press at 113 is 13 and 17 away and takes the start; so does a tie.
WaveformView::DragTarget WaveformView::dragTargetAt(double x) const
{
    const double toStart = std::abs(x - xOf(m_content.start));
    const double toEnd = std::abs(x - xOf(m_content.end));
    if (std::min(toStart, toEnd) <= handleReach)
        return toEnd >= toStart ? DragTarget::start : DragTarget::end;
    return m_content.isCutToolEnabled ? DragTarget::cut : DragTarget::seek;
}

void WaveformView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressX = event->position().x();
    m_dragTarget = dragTargetAt(m_pressX);
    // A press on a handle already asks for a trim to the pressed point, before any movement.
    dragTo(m_pressX);
}

void WaveformView::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    const bool isAiming = m_content.isCutToolEnabled && rect().contains(event->pos());
    setHoveredTime(isAiming ? std::optional(timeAt(x)) : std::nullopt);
    dragTo(x);
}

void WaveformView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag is ended before anything is emitted. A seek goes to where the button is released, a
    // cut to where it was pressed; a trim has already been sent along the way.
    const auto target = std::exchange(m_dragTarget, std::nullopt);
    if (target == DragTarget::seek)
        emit seekRequested(timeAt(event->position().x()));
    else if (target == DragTarget::cut)
        emit cutRequested(timeAt(m_pressX));
}

void WaveformView::leaveEvent(QEvent *)
{
    setHoveredTime(std::nullopt);
}

void WaveformView::dragTo(double x)
{
    if (m_dragTarget == DragTarget::start)
        emit trimStartRequested(timeAt(x));
    else if (m_dragTarget == DragTarget::end)
        emit trimEndRequested(timeAt(x));
}

void WaveformView::setHoveredTime(std::optional<double> time)
{
    // Has to come before the assignment, as it compares with the former state: the scissors are
    // set only when hovering begins, not at every move.
    if (!time)
        unsetCursor();
    else if (!m_hoveredTime)
        setCursor(scissorsCursor());
    if (assign(m_hoveredTime, time))
        update();
}

QRectF WaveformView::playheadRect() const
{
    if (m_playhead < m_content.start || m_playhead > m_content.end)
        return {};
    return QRectF(std::round(xOf(m_playhead)) - 1, 0, 2, height());
}

void WaveformView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QColor background = color(Surface::window);
    background.setAlphaF(0.6F);
    paintRounded(painter, rect(), 5, background);
    // Peaks are painted before antialiasing is switched on, which keeps their one-pixel columns
    // sharp. Handles and the cut mark follow, so that they lie on top.
    if (!m_content.peaks.isEmpty())
        paintPeaks(painter, event->rect());

    painter.setRenderHint(QPainter::Antialiasing);
    paintHandle(painter, m_content.start);
    paintHandle(painter, m_content.end);
    if (m_hoveredTime)
        paintCutMark(painter, *m_hoveredTime);
}

void WaveformView::paintPeaks(QPainter &painter, const QRect &exposed) const
{
    const Peaks &peaks = m_content.peaks;
    const double middle = height() / 2.0;
    const double left = xOf(m_content.start);
    const double right = xOf(m_content.end);
    const QColor dimmed = color(Tone::secondary, 0.35);
    const QColor highlight = color(m_content.isSelected ? Tone::accent : Tone::secondary);

    // The cut with rect() keeps x between 0 and width() - 1 and thus the peak index in range: with
    // 2000 peaks on 800 pixels, column 400 reads peak 1000. A moving playhead redraws just a few
    // columns.
    const QRect columns = exposed & rect();
    for (int x = columns.left(); x <= columns.right(); ++x) {
        const float peak = std::min(peaks[x * peaks.size() / width()], 1.0F);
        // Silence is a hairline, so that it does not look like a waveform that is missing.
        const double amplitude = std::max(peak * middle * 0.92, 0.5);
        // A column that the region covers only in part is highlighted too: with a left bound of
        // 10.5, column 10 counts.
        const bool isInRegion = x + 1 > left && x < right;
        painter.fillRect(QRectF(x, middle - amplitude, 1, 2 * amplitude), isInRegion ? highlight : dimmed);
    }
    painter.fillRect(playheadRect(), color(Tone::danger));
}

void WaveformView::paintHandle(QPainter &painter, double time) const
{
    // The margin of 10 exceeds half the handle's width, so a bound at 0 shows the whole handle,
    // from 6 to 15.
    const double x = std::round(inset(xOf(time), 10, width()) - handleWidth / 2);
    paintRounded(painter, QRectF(x, 0, handleWidth, height()), handleWidth / 2, QColor(255, 204, 0),
                 QColor(0, 0, 0, 166));
}

void WaveformView::paintCutMark(QPainter &painter, double time) const
{
    // Dark enough for white text in both palettes.
    const QColor red(208, 48, 54);
    painter.fillRect(QRectF(inset(xOf(time), 1, width()) - 1, 0, 2, height()), red);

    const QString text = editorTimeText(time);
    // Set before the capsule is measured, because the size comes from the painter's current font.
    painter.setFont(textFont(TextStyle::caption2, QFont::DemiBold));
    QRectF capsule(QPointF(), painter.fontMetrics().size(0, text) + QSize(12, 6));
    // The line may come within 1 pixel of the edge, but the capsule's centre stops at 48, so that
    // the time remains readable there.
    capsule.moveCenter({inset(xOf(time), 48, width()), 11});
    paintRounded(painter, capsule, capsule.height() / 2, red);
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, text);
}

} // namespace brumelo
