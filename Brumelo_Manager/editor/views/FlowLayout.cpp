/*
 * Places widgets from left to right at their preferred widths and wraps them into lines of equal
 * height. The height for a width and the final geometry both come from places(), so they agree.
 */
#include "editor/views/FlowLayout.h"

namespace brumelo {

FlowLayout::FlowLayout(const std::vector<QWidget *> &widgets)
{
    setSpacing(8);
    for (QWidget *widget : widgets)
        addWidget(widget);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[index].get() : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (!itemAt(index))
        return nullptr;
    // Ownership passes to the caller, as QLayout expects of takeAt().
    QLayoutItem *item = m_items[index].release();
    m_items.erase(m_items.begin() + index);
    return item;
}

int FlowLayout::heightForWidth(int width) const
{
    // QRect::bottom() is the last row inside the rectangle, hence the 1.
    return m_items.empty() ? 0 : places(width).back().bottom() + 1;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const auto &item : m_items)
        size = size.expandedTo(item->sizeHint());
    return size;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    for (int index = 0; const QRect &place : places(rect.width()))
        m_items[index++]->setGeometry(place.translated(rect.topLeft()));
}

std::vector<QRect> FlowLayout::places(int width) const
{
    const int lineHeight = minimumSize().height();
    std::vector<QRect> places;
    QPoint next;
    for (const auto &item : m_items) {
        const int itemWidth = item->sizeHint().width();
        // The first item of a line stays there even if it is too wide. With width 200, spacing 8
        // and items of 120 and 90, the second would end at 218 and wraps.
        if (next.x() > 0 && next.x() + itemWidth > width)
            next = {0, next.y() + lineHeight + spacing()};
        places.emplace_back(next, QSize(itemWidth, lineHeight));
        next.rx() += itemWidth + spacing();
    }
    if (!places.empty())
        places.back().moveRight(width - 1);
    return places;
}

} // namespace brumelo
