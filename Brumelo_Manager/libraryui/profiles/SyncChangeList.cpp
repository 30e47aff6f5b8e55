/*
 * Shows sync changes as rows that a delegate paints itself. setChanges rebuilds the item model and
 * stores each whole change under changeRole, next to a text for screen readers. ChangeDelegate
 * reads the change back from the index when a row is painted and draws symbol, tag, path and size
 * from it, not from the item's text.
 */
#include "libraryui/profiles/SyncChangeList.h"

#include "base/Text.h"
#include "widgets/look/Icons.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace brumelo {

namespace {

constexpr int changeRole = Qt::UserRole;

QString tagOf(LibrarySyncOperation operation)
{
    switch (operation) {
    case LibrarySyncOperation::added:
        return "Nur lokal";
    case LibrarySyncOperation::removed:
        return "Nur auf SD";
    case LibrarySyncOperation::updated:
        return "Abweichend";
    }
    Q_UNREACHABLE();
}

class ChangeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The width can stay 0 because paint lays everything out from the row's rectangle. The
        // height depends on the font alone, never on the index, which setUniformItemSizes relies
        // on.
        return {0, option.fontMetrics.height() + 8};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto change = index.data(changeRole).value<LibrarySyncChange>();
        const QColor tint =
            color(change.operation == LibrarySyncOperation::updated ? Tone::warning : Tone::secondary);
        const QRect line = option.rect.adjusted(10, 0, -10, 0);
        // The path leaves room for symbol and tag on the left and for the size on the right. In a
        // row 400 pixels wide the line spans 10 to 390 and the path 140 to 310, so longer paths
        // are elided to 170 pixels.
        const QRect path = line.adjusted(130, 0, -80, 0);

        // The view hands the same painter to one row after the other, so font and pen must be
        // restored.
        painter->save();
        if (index.row() % 2 == 1)
            paintRounded(*painter, option.rect, 4, color(Tone::primary, 0.035));
        paintSymbol(*painter, {line.left(), line.top(), 14, line.height()},
                    change.isDirectory ? "folder" : "doc", tint);
        painter->setFont(option.font);
        painter->setPen(tint);
        painter->drawText(line.adjusted(22, 0, 0, 0), Qt::AlignVCenter, tagOf(change.operation));
        painter->setPen(color(Tone::primary));
        painter->drawText(path, Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(change.path, Qt::ElideMiddle, path.width()));
        if (!change.isDirectory) {
            painter->setFont(textFont(TextStyle::caption2));
            painter->setPen(color(Tone::secondary));
            painter->drawText(line, Qt::AlignVCenter | Qt::AlignRight, formatByteCount(change.size));
        }
        painter->restore();
    }
};

} // namespace

SyncChangeList::SyncChangeList() : m_model(new QStandardItemModel(this))
{
    setAccessibleName("Unterschiede");
    setFont(textFont(TextStyle::caption));
    setFrameShape(NoFrame);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(new ChangeDelegate(this));
    setModel(m_model);
}

void SyncChangeList::setChanges(std::span<const LibrarySyncChange> changes)
{
    m_model->clear();
    for (const LibrarySyncChange &change : changes) {
        // The text is what screen readers speak.
        auto *item = new QStandardItem(tagOf(change.operation) + ": " + change.path);
        // The variant holds a copy, so the rows don't depend on the caller's span after this call.
        item->setData(QVariant::fromValue(change), changeRole);
        m_model->appendRow(item);
    }
}

} // namespace brumelo
