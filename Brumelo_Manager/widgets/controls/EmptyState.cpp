/*
 * Centres a symbol, a title and a detail text in all the room there is, with stretches on the four
 * sides that share what the texts leave over.
 */
#include "widgets/controls/EmptyState.h"

#include "widgets/Layout.h"

namespace brumelo {

EmptyState::EmptyState(const QString &title, const QString &icon, const QString &detail)
    : m_icon(new SymbolView(icon, Tone::tertiary, 38)),
      m_title(paragraph({}, TextStyle::title3, Tone::primary)->centered()),
      m_detail(paragraph()->centered())
{
    auto *texts = box(column({aligned(m_icon, Qt::AlignHCenter), m_title, m_detail}, {.spacing = 10}));
    texts->setMaximumWidth(420);
    setLayout(
        column({stretch(), row({stretch(), expanding(texts, 100), stretch()}, {.spacing = 0}), stretch()},
               {.spacing = 0, .margins = all(12)}));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Comes after `box` has given the labels a parent, so that `setTextOrHide` can show or hide
    // the detail directly.
    setTexts(title, icon, detail);
}

void EmptyState::setTexts(const QString &title, const QString &icon, const QString &detail)
{
    m_icon->setSymbol(icon, Tone::tertiary);
    m_title->setText(title);
    m_detail->setTextOrHide(detail);
}

} // namespace brumelo
