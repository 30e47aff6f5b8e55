/*
 * Builds the pieces of a form from nested rows and columns: rows go into a section's card, and
 * sections into a centred column that scrolls. What it returns has no parent yet and gets one from
 * the layout that it is put into. The card has a class of its own because the lines between its
 * rows are painted from the laid-out geometry and are not items of the layout.
 */
#include "widgets/Form.h"

#include "widgets/controls/Label.h"

#include <QPainter>

namespace brumelo {

namespace {

constexpr int rowSpacing = 17;
constexpr int rowIndent = 14;

class RowsPanel : public Panel
{
public:
    explicit RowsPanel(const LayoutItems &rows)
        : Panel(column(rows, {.spacing = rowSpacing, .margins = sides(rowIndent, 11)}))
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Panel::paintEvent(event);
        QPainter painter(this);
        std::optional<int> previousBottom;
        for (int index = 0; index < layout()->count(); ++index) {
            const QLayoutItem *item = layout()->itemAt(index);
            // Hidden rows and plain gaps count as empty, so they get no line and the rows around
            // them share one.
            if (item->isEmpty())
                continue;
            if (previousBottom) {
                // `bottom()` is the last pixel inside the row. With a row that ends at 39 and the
                // next from 57, the gap is 40 to 56, and (39 + 57 + 1) / 2 = 48 leaves 8 pixels on
                // both sides.
                const int middle = (*previousBottom + item->geometry().top() + 1) / 2;
                painter.fillRect(rowIndent, middle, width() - 2 * rowIndent, 1, color(Surface::separator));
            }
            previousBottom = item->geometry().bottom();
        }
    }

    bool event(QEvent *event) override
    {
        // A row that is shown, hidden or resized moves the lines, even where the card keeps its
        // size and would not be repainted as a whole.
        if (event->type() == QEvent::LayoutRequest)
            update();
        return Panel::event(event);
    }
};

} // namespace

QWidget *formSection(const QString &title, const LayoutItems &rows)
{
    if (title.isEmpty())
        return new RowsPanel(rows);
    return box(
        column({row({headline(title)}, {.margins = sides(4, 0)}), new RowsPanel(rows)}, {.spacing = 7}));
}

QWidget *formRow(const QString &title, const LayoutItem &control)
{
    // A name that the control already has is kept, and a label is left alone because its own text
    // is its content.
    if (control.widget && control.widget->accessibleName().isEmpty()
        && !qobject_cast<QLabel *>(control.widget))
        control.widget->setAccessibleName(title);
    const bool grows =
        control.stretch > 0
        || (control.widget && control.widget->sizePolicy().expandingDirections().testFlag(Qt::Horizontal));
    // Without a control that grows, the stretch pushes it to the right edge. Otherwise an empty
    // item stands there, which `append` leaves out.
    return box(row({label(title), grows ? LayoutItem() : stretch(), grows ? expanding(control) : control},
                   {.spacing = 16}));
}

QScrollArea *form(const LayoutItems &sections)
{
    auto *content = box(column(sections, {.spacing = 20}));
    content->setMaximumWidth(860);
    // At 1000 to 1 the content takes nearly all the width up to its maximum; beyond that the two
    // side stretches share the rest. The last stretch keeps short forms at the top.
    return scrolling(
        column({row({stretch(), expanding(content, 1000), stretch()}, {.spacing = 0}), stretch()},
               {.spacing = 0, .margins = sides(20, 18)}));
}

QWidget *screenHeader(const QString &title, const QString &subtitle)
{
    return box(
        column({label(title, TextStyle::largeTitle), subtitle.isEmpty() ? nullptr : paragraph(subtitle)},
               {.spacing = 3, .margins = sides(20, 14)}));
}

QLineEdit *textField(const QString &accessibleName, const QString &text, const QString &placeholder)
{
    auto *field = new QLineEdit(text);
    field->setAccessibleName(accessibleName);
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace brumelo
