/*
 * Declares the delegate, which keeps no state but a reference to the model.
 */
#pragma once

#include <QStyledItemDelegate>

namespace brumelo {

class SidebarModel;

class SidebarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SidebarDelegate(const SidebarModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
    {
    }

    // Public because the list tests clicks against the very square that is painted.
    static QRect coverRect(const QRect &row);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // Not owned; it has to live as long as the delegate is in use.
    const SidebarModel &m_model;
};

} // namespace brumelo
