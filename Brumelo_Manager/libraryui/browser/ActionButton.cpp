/*
 * Draws a push button whose title wraps over several lines and which grows taller as it gets
 * narrower. Measuring and painting share `titleRect`, so the text breaks in the same places in
 * both.
 */
#include "libraryui/browser/ActionButton.h"

#include "widgets/look/Icons.h"
#include "widgets/look/Style.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace brumelo {

ActionButton::ActionButton(const QString &title, QString symbol)
    : QPushButton(title), m_symbol(std::move(symbol))
{
    setFont(textFont(TextStyle::subheadline));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would not ask `heightForWidth`, and wrapped titles would be cut
    // off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect ActionButton::titleRect(const QRect &button) const
{
    // The left 30 pixels hold the symbol, drawn from 9 to 23. With a menu, 18 on the right make
    // room for the arrow that starts 17 from the edge.
    return button.adjusted(30, 0, menu() ? -18 : -3, 0);
}

QSize ActionButton::sizeHint() const
{
    return {0, Style::controlHeight};
}

int ActionButton::heightForWidth(int width) const
{
    // The rectangle may have no height, since wrapped text extends below it; only its width
    // matters.
    const QRect title = fontMetrics().boundingRect(titleRect({0, 0, width, 0}), Qt::TextWordWrap, text());
    return std::max(Style::controlHeight, title.height() + 12);
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);

    const auto tint = [this](Tone usual) {
        // Disabled outranks destructive, so a disabled delete button is tertiary, not danger.
        return color(!isEnabled()                              ? Tone::tertiary
                     : roleOf(this) == ButtonRole::destructive ? Tone::danger
                                                               : usual);
    };
    paintSymbol(painter, {9, 0, 14, height()}, m_symbol, tint(Tone::accent));
    if (menu())
        paintSymbol(painter, {width() - 17, 0, 10, height()}, "chevron.down", tint(Tone::secondary));
    painter.setPen(tint(Tone::primary));
    painter.drawText(titleRect(rect()), Qt::AlignVCenter | Qt::TextWordWrap, text());
}

} // namespace brumelo
