/*
 * Turns lists of `LayoutItem` into Qt layouts, and layouts into widgets. `row` and `column` both
 * go through `filled`, which hands the items one by one to `append`, where it is decided what an
 * item becomes. Widgets in a layout have no parent until `box`, a `Panel` or another widget
 * installs that layout; from then on the widget owns them. `clear`, `append` and
 * `followInTabOrder` work together when a layout is filled again while it is shown.
 */
#include "widgets/Layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPainter>

namespace brumelo {

namespace {

template <typename Layout>
Layout *filled(const LayoutItems &items, const LayoutOptions &options)
{
    auto *layout = new Layout;
    layout->setSpacing(options.spacing);
    layout->setContentsMargins(options.margins);
    for (const LayoutItem &item : items)
        append(layout, item);
    return layout;
}

Qt::Alignment naturalAlignment(const QBoxLayout *layout, const QWidget *widget)
{
    // Without an alignment a widget fills the width of its column, which would draw a button
    // across the whole screen. A button whose size policy expands is still allowed to.
    const bool keepsItsWidth =
        qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget);
    const bool wantsWidth = widget->sizePolicy().expandingDirections().testFlag(Qt::Horizontal);
    return layout->direction() == QBoxLayout::TopToBottom && keepsItsWidth && !wantsWidth ? Qt::AlignLeft
                                                                                          : Qt::Alignment();
}

class Fill : public QWidget
{
public:
    explicit Fill(Surface surface) : m_surface(surface) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), color(m_surface)); }

private:
    Surface m_surface;
};

} // namespace

QMargins all(int margin)
{
    return sides(margin, margin);
}

QMargins sides(int horizontal, int vertical)
{
    // `QMargins` takes left, top, right, bottom: `sides(14, 11)` gives 14, 11, 14, 11.
    return {horizontal, vertical, horizontal, vertical};
}

QHBoxLayout *row(const LayoutItems &items, const LayoutOptions &options)
{
    return filled<QHBoxLayout>(items, options);
}

QVBoxLayout *column(const LayoutItems &items, const LayoutOptions &options)
{
    return filled<QVBoxLayout>(items, options);
}

void append(QBoxLayout *layout, const LayoutItem &item)
{
    // The first field that is set decides, so the stretch of a widget is its share of the room and
    // not a gap. An item with nothing set adds nothing; that is how null pointers drop out. An
    // alignment that is set but has no flags differs from none: it overrides `naturalAlignment`
    // and lets the widget fill its cell.
    if (item.widget) {
        layout->addWidget(item.widget, item.stretch,
                          item.alignment.value_or(naturalAlignment(layout, item.widget)));
    } else if (item.layout) {
        layout->addLayout(item.layout, item.stretch);
        // The layout finds the nested one among its items, so this has to come after `addLayout`.
        if (item.alignment)
            layout->setAlignment(item.layout, *item.alignment);
    } else if (item.stretch > 0) {
        layout->addStretch(item.stretch);
    } else if (item.space > 0) {
        layout->addSpacing(item.space);
    }
}

void clear(QLayout *layout)
{
    // `takeAt` returns null once the layout is empty, which ends the loop. The item is deleted at
    // the end of each round; for a nested layout the item is the layout itself, so its content is
    // cleared first.
    while (const std::unique_ptr<QLayoutItem> item{layout->takeAt(0)}) {
        if (QWidget *widget = item->widget()) {
            // Deletion waits for the event loop, since the widget may be the one whose signal is
            // being handled. Until then it would still be seen, so it is hidden at once.
            widget->hide();
            widget->deleteLater();
        } else if (item->layout()) {
            clear(item->layout());
        }
    }
}

void followInTabOrder(QWidget *previous, QLayout *layout)
{
    // Links a chain: with controls A and B, A comes after `previous` and B after A. Items without
    // a widget of their own, such as gaps and nested layouts, are passed over.
    for (int index = 0; index < layout->count(); ++index) {
        QWidget *widget = layout->itemAt(index)->widget();
        if (!widget)
            continue;
        QWidgetList controls = widget->findChildren<QWidget *>();
        controls.prepend(widget);
        for (QWidget *control : controls) {
            if (control->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, control);
                previous = control;
            }
        }
    }
}

LayoutItem stretch()
{
    // With neither widget nor layout, `append` comes to the stretch and adds a gap that grows.
    return expanding({});
}

LayoutItem space(int size)
{
    LayoutItem item;
    item.space = size;
    return item;
}

LayoutItem expanding(LayoutItem item, int stretch)
{
    item.stretch = stretch;
    return fullWidth(item);
}

LayoutItem fullWidth(LayoutItem item)
{
    // Sets an alignment without flags, so that `append` does not fall back on the natural one.
    return aligned(item, {});
}

LayoutItem aligned(LayoutItem item, Qt::Alignment alignment)
{
    item.alignment = alignment;
    return item;
}

QWidget *divider(Qt::Orientation orientation)
{
    auto *line = new Fill(Surface::separator);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

QWidget *box(QLayout *content)
{
    auto *widget = new QWidget;
    widget->setLayout(content);
    return widget;
}

QWidget *box(QLayout *content, Surface surface)
{
    auto *widget = new Fill(surface);
    widget->setLayout(content);
    return widget;
}

Panel::Panel(QLayout *content, int radius) : m_radius(radius)
{
    setLayout(content);
}

Panel *Panel::tinted(Tone tone, double opacity)
{
    // The colours are only stored here; `update` schedules the painting that uses them.
    m_fill = color(tone, opacity);
    m_outline = QColor();
    update();
    return this;
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRounded(painter, rect(), m_radius, m_fill, m_outline);
}

Panel *panel(QLayout *content, int radius)
{
    return new Panel(content, radius);
}

QScrollArea *scrolling(QLayout *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    // The content follows the width of the viewport, so that wrapping text in it is laid out anew.
    area->setWidgetResizable(true);
    area->setWidget(box(content));
    // `setWidget` turns the filling of the background on, so this has to come after it.
    area->widget()->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

} // namespace brumelo
