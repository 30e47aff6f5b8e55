/*
 * Computes the width of a side pane on each resize from the user's choice, or from a default that
 * yields to the main view, and clamps it to limits supplied by the subclass.
 */
#include "libraryui/browser/PersistentSplitViews.h"

#include <cmath>

namespace brumelo {

PersistentSplitView::PersistentSplitView(const Setting<double> &width, QWidget *first, QWidget *second,
                                         int paneIndex)
    : m_setting(width), m_paneIndex(paneIndex), m_chosenWidth(width.stored())
{
    setChildrenCollapsible(false);
    addWidget(first);
    addWidget(second);
    // The pane's limits alone decide; the main view takes what is left.
    widget(1 - paneIndex)->setMinimumWidth(1);

    m_pendingSave.setSingleShot(true);
    m_pendingSave.setInterval(250);
    m_pendingSave.callOnTimeout(this, &PersistentSplitView::saveWidth);
    // Qt emits splitterMoved for drags but not for setSizes, so a resize never counts as a choice.
    // Each move restarts the timer, and only the last width is saved.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        m_chosenWidth = sizes()[m_paneIndex];
        m_pendingSave.start();
    });
}

void PersistentSplitView::resizeEvent(QResizeEvent *event)
{
    const int room = width() - 1;
    const Limits pane = limits(room);
    // With the folder limits and a room of 1000, 1000 - 760 = 240 is raised to the compact 244.
    // The clamp needs a fallback no smaller than `compact`.
    const double wanted =
        m_chosenWidth.value_or(std::clamp<double>(room - pane.comfortable, pane.compact, m_setting.fallback));
    // m_chosenWidth itself stays unclamped, so the pane regains it when the window grows again.
    const int paneWidth = std::clamp(int(std::lround(wanted)), pane.narrowest, pane.widest);

    widget(m_paneIndex)->setMinimumWidth(pane.narrowest);
    widget(m_paneIndex)->setMaximumWidth(pane.widest);
    QSplitter::resizeEvent(event);
    setSizes(m_paneIndex == 0 ? QList{paneWidth, room - paneWidth} : QList{room - paneWidth, paneWidth});
}

void PersistentSplitView::saveWidth()
{
    if (m_chosenWidth && std::abs(*m_chosenWidth - m_setting.stored().value_or(0)) >= 1)
        m_setting.remember(*m_chosenWidth);
}

PersistentSplitView::Limits PersistentFolderSplitView::limits(int room) const
{
    return {.narrowest = 220, .widest = std::clamp(room - 520, 220, 520), .compact = 244, .comfortable = 760};
}

PersistentSplitView::Limits PersistentTrailingSplitView::limits(int room) const
{
    // A room of 400 gives a widest of 80, and narrowest drops to 80 as well, since std::clamp
    // needs ordered bounds.
    const int widest = std::clamp(room - 320, 1, 360);
    // Compact still fits "AcoustID identifizieren…" on one line beside the scroll bar.
    return {.narrowest = std::min(190, widest), .widest = widest, .compact = 210, .comfortable = 545};
}

} // namespace brumelo
