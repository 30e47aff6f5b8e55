#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace brumelo {

/// A row of controls that goes on in a further line where the width runs out. The last control stands at
/// the right edge.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(const std::vector<QWidget *> &widgets);

    void addItem(QLayoutItem *item) override { m_items.emplace_back(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    std::vector<QRect> places(int width) const;

    std::vector<std::unique_ptr<QLayoutItem>> m_items;
};

} // namespace brumelo
