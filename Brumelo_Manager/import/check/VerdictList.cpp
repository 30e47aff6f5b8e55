/*
 * Shows the rows of a VerdictModel as a one-column table inside a panel. For each cell the
 * delegate lets Qt paint the title and check box in a narrowed rectangle, then paints the verdict
 * into the space kept free at the right. It reads results straight from the model's rows, so view
 * and model must share row numbers, with no proxy model in between. View and delegate also share a
 * window attribute: the view sets it when the current row moves without a mouse button held, and
 * the delegate hides the focus mark until it is set.
 */
#include "import/check/VerdictList.h"

#include "import/check/VerdictModel.h"
#include "widgets/Layout.h"
#include "widgets/look/Icons.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace brumelo {

namespace {

constexpr int rowHeight = 30;
constexpr int symbolSize = 14;
constexpr int gap = 6;

std::pair<QString, Tone> lookOf(AudioHealth health)
{
    switch (health) {
    case AudioHealth::healthy:
        return {"checkmark.circle.fill", Tone::success};
    case AudioHealth::suspicious:
        return {"exclamationmark.triangle.fill", Tone::warning};
    case AudioHealth::damaged:
        return {"xmark.octagon.fill", Tone::danger};
    }
    // Without a default case the compiler can point out a new health value that has no look yet.
    Q_UNREACHABLE();
}

class VerdictDelegate : public QStyledItemDelegate
{
public:
    VerdictDelegate(const VerdictModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The verdicts form a column as wide as the longest of them.
        const int textWidth = option.fontMetrics.horizontalAdvance(verdictText(AudioHealth::suspicious));
        // With a text 120 pixels wide this is 14 + 6 + 120 + 6 = 146, and the title ends another
        // 12 pixels before the badge.
        const int badgeWidth = symbolSize + gap + textWidth + gap;

        QStyleOptionViewItem titleOption = option;
        titleOption.rect.adjust(0, 0, -badgeWidth - 2 * gap, 0);
        // The list has the focus when its sheet opens, which matters only to somebody who uses the keys.
        if (!option.widget->window()->testAttribute(Qt::WA_KeyboardFocusChange))
            titleOption.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, titleOption, index);

        // The title has already been narrowed, so it does not change its width when the verdict
        // arrives later.
        const auto &result = m_model.rows()[index.row()].result;
        if (!result)
            return;
        const auto [symbol, tone] = lookOf(result->health);
        const QRect badge = option.rect.adjusted(option.rect.width() - badgeWidth, 0, 0, 0);
        // The view uses one painter for many cells, so the pen must not stay changed for the next
        // one.
        painter->save();
        paintSymbol(*painter, {badge.topLeft(), QSize(symbolSize, badge.height())}, symbol, color(tone));
        painter->setPen(color(tone));
        painter->drawText(badge.adjusted(symbolSize + gap, 0, 0, 0), Qt::AlignVCenter,
                          verdictText(result->health));
        painter->restore();
    }

private:
    // Only a reference: the model has to outlive the delegate.
    const VerdictModel &m_model;
};

} // namespace

QWidget *verdictList(VerdictModel *model)
{
    // A QListView would lay out all its rows again for each result.
    auto *list = named(new QTableView, "files", "Dateien");
    list->setModel(model);
    // The view does not take ownership of its model or delegate. The delegate therefore gets the
    // list as its parent, while the caller keeps the model alive.
    list->setItemDelegate(new VerdictDelegate(*model, list));
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    list->setShowGrid(false);
    list->setWordWrap(false);
    // Tab leaves the list instead of moving from row to row.
    list->setTabKeyNavigation(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    // Must follow setModel(), which creates the selection model. The first row to become current
    // has no valid predecessor and does not count as a use of the keys.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list,
                     [list](const QModelIndex &, const QModelIndex &previous) {
                         // Qt itself notices only the Tab key, not the arrows.
                         if (previous.isValid() && QGuiApplication::mouseButtons() == Qt::NoButton)
                             list->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                     });
    return panel(column({list}, {.margins = sides(10, 6)}));
}

} // namespace brumelo
