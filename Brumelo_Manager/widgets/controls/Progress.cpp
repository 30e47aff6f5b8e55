/*
 * Draws a turning arc, driven by a timer that runs only between the show and hide events, and sets
 * it beside a caption.
 */
#include "widgets/controls/Progress.h"

#include "widgets/Layout.h"

#include <QPainter>

namespace brumelo {

Spinner::Spinner(int size)
{
    setFixedSize(size, size);
    setAccessibleName("Wird ausgeführt");
    m_timer.setInterval(33);
    m_timer.callOnTimeout(this, [this] {
        // 30 steps of 12 degrees, 33 ms apart, make one turn in about a second.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    const double stroke = std::max(2.0, width() / 10.0);
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color(Tone::primary, 0.14), stroke));
    painter.drawEllipse(ring);
    painter.setPen(QPen(color(Tone::accent), stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise in sixteenths of a degree, so the minus turns the arc
    // clockwise.
    painter.drawArc(ring, -m_angle * 16, 100 * 16);
}

void Spinner::showEvent(QShowEvent *)
{
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

ProgressRow::ProgressRow(const QString &text) : m_label(caption(text)->elided(Qt::ElideMiddle))
{
    setLayout(row({new Spinner, expanding(m_label)}));
}

} // namespace brumelo
