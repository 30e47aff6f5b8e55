/*
 * Paints a button in layers from its present state, below the labels and symbols of the layout it
 * is given: first the background, then the tint of the mouse, then the ring of the focus.
 */
#include "widgets/controls/ContentButton.h"

#include "widgets/look/Theme.h"

#include <QPainter>

namespace brumelo {

ContentButton::ContentButton(const QString &accessibleName, QLayout *content, Look look, Action action)
    : m_look(look)
{
    setAccessibleName(accessibleName);
    // Has the button repainted when the mouse enters or leaves, which `paintEvent` reads from
    // `underMouse`.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLayout(content);
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
}

void ContentButton::paintEvent(QPaintEvent *)
{
    constexpr int radius = 8;
    QPainter painter(this);
    if (isChecked())
        paintRounded(painter, rect(), radius, color(Surface::selection));
    else if (m_look == card)
        paintRounded(painter, rect(), radius, color(Surface::content), color(Surface::separator));
    if (isEnabled() && underMouse() && !isChecked())
        paintRounded(painter, rect(), radius, color(Tone::primary, isDown() ? 0.1 : 0.05));
    // Qt sets this attribute on the window once the focus is moved by keyboard, so a mouse click
    // alone brings up no ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
        paintRounded(painter, rect(), radius, Qt::transparent, color(Tone::accent));
}

} // namespace brumelo
