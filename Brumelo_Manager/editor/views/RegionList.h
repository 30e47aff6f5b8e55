#pragma once

#include "editor/RegionEditor.h"

#include <QScrollArea>

namespace brumelo {

class RegionCard;

/// One card per region. Only the cards in and next to the visible part exist, so that the cost of an edit
/// does not grow with the project.
class RegionList : public QScrollArea
{
    Q_OBJECT

public:
    explicit RegionList(RegionEditor &editor);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void refresh();
    void placeCards();
    void placeCardsNearViewport();
    void chainFocus(const std::vector<RegionCard *> &cards);

    RegionEditor &m_editor;
    int m_cardHeight;
    QUuid m_shownProjectID;
    /// In the order of their regions.
    std::vector<RegionCard *> m_cards;
    bool m_isPlacing = false;
};

} // namespace brumelo
