/*
 * Shows a LastRead as one row with the UID on the left, and the content and card type on the
 * right. The UID decides whether anything is shown at all.
 */
#include "cardui/actions/LastReadRow.h"

#include "base/Text.h"
#include "widgets/Layout.h"

namespace brumelo {

namespace {

QString cardDescription(const BrumeloCard &card)
{
    // Folder 0 stands for no folder, so the title is shown alone.
    return card.folder == 0 ? card.title()
                            : formatted("%1 · Ordner %2", card.title(), zeroPadded(card.folder, 2));
}

QString lastReadDescription(const LastRead &lastRead)
{
    // The order matters: an erased card has isEmpty set but isBrumelo not, and would be called a
    // card without Brumelo data if isEmpty were tested last.
    if (lastRead.card)
        return cardDescription(*lastRead.card);
    if (lastRead.isEmpty)
        return "Leere Karte";
    return lastRead.isBrumelo ? "Nicht unterstützter Modus" : "Keine Brumelo-Daten";
}

} // namespace

LastReadRow::LastReadRow()
    : m_uid(new SymbolLabel("wave.3.right", {})),
      m_description(label({}, TextStyle::body, Tone::secondary)),
      m_cardType(label({}, TextStyle::caption, Tone::secondary)->elided())
{
    // Both texts come from the reader as it sends them.
    m_uid->label()->elided();
    setLayout(row({
        aligned(expanding(m_uid), Qt::AlignVCenter),
        column({aligned(m_description, Qt::AlignRight), aligned(m_cardType, Qt::AlignRight)}, {.spacing = 2}),
    }));
    setLastRead({});
}

void LastReadRow::setLastRead(const LastRead &lastRead)
{
    // Without a UID the row falls back to its blank state, whatever else the result holds.
    const bool isKnown = !lastRead.uid.isEmpty();
    m_uid->setText(isKnown ? formatted("UID %1", lastRead.uid) : "Keine Karte gelesen");
    m_description->setTextOrHide(isKnown ? lastReadDescription(lastRead) : QString());
    m_cardType->setTextOrHide(isKnown ? lastRead.cardType : QString());
}

} // namespace brumelo
