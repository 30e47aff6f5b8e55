#pragma once

#include "libraryui/LibraryContext.h"

#include <QStyledItemDelegate>

namespace brumelo {

class TrackTableModel;

/// Paints the cells of the track table, their buttons included, and supplies the tag editors.
class TrackDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class RowButton { play, editor, menu };

    /// From the edge of a cell to its text.
    static constexpr int textInset = 8;
    /// What the now-playing indicator takes of the title column.
    static constexpr int indicatorWidth = 21;

    TrackDelegate(const LibraryContext &context, TrackTableModel &model, QObject *parent);

    std::optional<RowButton> buttonAt(const QRect &cell, const QPoint &position) const;
    static QRect buttonRect(const QRect &cell, RowButton button);

    /// In the viewport; nothing while the pointer is elsewhere.
    void setPointer(std::optional<QPoint> position) { m_pointer = position; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    /// The editor fills itself once, so that a rescan never replaces what is being typed.
    void setEditorData(QWidget *, const QModelIndex &) const override {}
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::vector<RowButton> buttons() const;
    bool isUnderPointer(const QRect &rect) const { return m_pointer && rect.contains(*m_pointer); }
    QString toolTip(const QRect &cell, const QModelIndex &index, const QPoint &position) const;

    void paintBackground(QPainter &painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const;
    void paintIndicator(QPainter &painter, const QRect &cell) const;
    void paintField(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintButtons(QPainter &painter, const QRect &cell, const MusicTrack &track) const;

    LibraryContext m_context;
    TrackTableModel &m_model;
    std::optional<QPoint> m_pointer;
};

} // namespace brumelo
