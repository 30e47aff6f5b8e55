/*
 * Keeps a scrolling column of equally high cards in step with the editor's regions. A change in
 * the editor or a new size leads to refresh, which sizes the content and places the cards;
 * scrolling only places them. Placing reuses cards by region ID, creates those that come near the
 * viewport and retires the rest. The scroll bar's value is the one source for which cards are due.
 */
#include "editor/views/RegionList.h"

#include "base/Assign.h"
#include "editor/views/RegionCard.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace brumelo {

namespace {

constexpr int sideMargin = 16;
constexpr int gap = 10;

} // namespace

// A temporary card without a region supplies the height, which then holds for every card and lets
// positions be computed without creating cards.
RegionList::RegionList(RegionEditor &editor)
    : m_editor(editor), m_cardHeight(RegionCard(editor, {}, nullptr).sizeHint().height())
{
    setAccessibleName("Abschnitte");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new QWidget);
    // Has to follow setWidget, which turns the background filling of its widget on.
    widget()->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    connect(&editor, &RegionEditor::changed, this, &RegionList::refresh);
}

void RegionList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    refresh();
}

// A scroll that happens during placement is not handled here, as that would re-enter it; the loop
// in placeCards picks it up.
void RegionList::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (!m_isPlacing)
        placeCards();
}

void RegionList::refresh()
{
    // One gap above the first card and one below each: three cards of 150 need 10 + 3 * 160 = 490.
    widget()->resize(viewport()->width(), gap + int(m_editor.regions().size()) * (m_cardHeight + gap));
    if (assign(m_shownProjectID, m_editor.document()->projectID()))
        verticalScrollBar()->setValue(0);

    // A card that is moved with its arrows stays in view.
    QWidget *focused = QApplication::focusWidget();
    const auto focusedCard =
        std::ranges::find_if(m_cards, [&](const RegionCard *card) { return card->isAncestorOf(focused); });
    // The pointer stays valid through placeCards even if this card is retired, because its
    // deletion is deferred.
    const RegionCard *followed = focusedCard == m_cards.end() ? nullptr : *focusedCard;
    const int formerTop = followed ? followed->y() : 0;
    placeCards();
    if (followed && followed->y() != formerTop)
        ensureVisible(0, followed->geometry().center().y(), 0, m_cardHeight / 2 + gap);
}

void RegionList::placeCards()
{
    // Disabling the focused button passes the focus on, which scrolls while the cards are half placed.
    for (std::optional<int> placedFor; assign(placedFor, std::optional(verticalScrollBar()->value()));) {
        const QScopedValueRollback placing(m_isPlacing, true);
        placeCardsNearViewport();
    }
}

void RegionList::placeCardsNearViewport()
{
    // With a pitch of 160, a scroll value of 400 and a viewport 600 high, the cards 1 to 7 are
    // due. A first of -1 at the top does no harm, since the loop starts at 0.
    const EditorRegions &regions = m_editor.regions();
    const int pitch = m_cardHeight + gap;
    // One more at each end gives the Tab key somewhere to go.
    const int first = verticalScrollBar()->value() / pitch - 1;
    const int last = (verticalScrollBar()->value() + viewport()->height()) / pitch + 1;

    std::vector<RegionCard *> unused = m_cards;
    std::vector<RegionCard *> cards;
    for (int index = 0; index < std::ssize(regions); ++index) {
        const auto found = std::ranges::find(unused, regions[index].id, &RegionCard::regionID);
        RegionCard *card = found == unused.end() ? nullptr : *found;
        // A focused card stays even when scrolled far away, so that typing in it goes on.
        const bool hasFocus = card && card->isAncestorOf(QApplication::focusWidget());
        if ((index < first || index > last) && !hasFocus)
            continue;
        if (card)
            unused.erase(found);
        else
            card = new RegionCard(m_editor, regions[index].id, widget());
        card->showRegion(index);
        card->setGeometry(sideMargin, gap + index * pitch, widget()->width() - 2 * sideMargin, m_cardHeight);
        card->show();
        cards.push_back(card);
    }
    // The chain is rebuilt only when the cards or their order changed. The new list is stored
    // before the rest retire, so m_cards keeps none of those.
    if (assign(m_cards, cards))
        chainFocus(cards);
    for (RegionCard *card : unused)
        card->retire();
}

// Without this, Tab would follow the order of creation, and a card created while scrolling up
// would come after the ones below it.
void RegionList::chainFocus(const std::vector<RegionCard *> &cards)
{
    QWidget *previous = this;
    for (const RegionCard *card : cards) {
        for (QWidget *control : card->controls())
            setTabOrder(std::exchange(previous, control), control);
    }
}

} // namespace brumelo
