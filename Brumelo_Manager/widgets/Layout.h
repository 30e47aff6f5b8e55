#pragma once

#include "widgets/look/Theme.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QWidget>

#include <optional>
#include <vector>

/// Screens are written as nested rows and columns, so that the code has the shape of the screen:
///
///     column({
///         title("Profil umbenennen"),
///         nameField,
///         row({stretch(), cancelButton, prominent(saveButton)}),
///     }, {.spacing = 16, .margins = all(24)})
///
/// In a column, buttons and pickers keep their own width. What is shown and hidden together goes into
/// a `box`.
namespace brumelo {

/// A widget, a layout or a gap. A null pointer is left out.
struct LayoutItem
{
    LayoutItem() = default;
    LayoutItem(QWidget *widget) : widget(widget) {}
    LayoutItem(QLayout *layout) : layout(layout) {}

    QWidget *widget = nullptr;
    QLayout *layout = nullptr;
    int space = 0;
    int stretch = 0;
    std::optional<Qt::Alignment> alignment;
};

using LayoutItems = std::vector<LayoutItem>;

struct LayoutOptions
{
    int spacing = 8;
    QMargins margins;
};

QMargins all(int margin);
QMargins sides(int horizontal, int vertical);

QHBoxLayout *row(const LayoutItems &items, const LayoutOptions &options = {});
QVBoxLayout *column(const LayoutItems &items, const LayoutOptions &options = {});
void append(QBoxLayout *layout, const LayoutItem &item);

/// Takes all widgets out of a layout, to fill it anew. Safe within a signal of one of them.
void clear(QLayout *layout);

/// Puts the controls of a layout that was filled anew right after `previous` in the tab order. Widgets
/// that join a shown window come last in it otherwise, after everything below them.
void followInTabOrder(QWidget *previous, QLayout *layout);

LayoutItem stretch();
LayoutItem space(int size);

/// The item takes the room that is left; in a column also the whole width.
LayoutItem expanding(LayoutItem item, int stretch = 1);
LayoutItem fullWidth(LayoutItem item);
LayoutItem aligned(LayoutItem item, Qt::Alignment alignment);

QWidget *divider(Qt::Orientation orientation = Qt::Horizontal);

QWidget *box(QLayout *content);

/// A box filled with a colour from edge to edge.
QWidget *box(QLayout *content, Surface surface);

/// A rounded box, by default a bordered card. The content's own margins are its padding.
class Panel : public QWidget
{
    Q_OBJECT

public:
    explicit Panel(QLayout *content, int radius = 10);

    /// Fills it with a faint tone in place of the card look.
    Panel *tinted(Tone tone, double opacity = 0.08);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    QColor m_fill = color(Surface::content);
    QColor m_outline = color(Surface::separator);
};

Panel *panel(QLayout *content, int radius = 10);

/// Scrolls up and down, without a frame or a background of its own.
QScrollArea *scrolling(QLayout *content);

/// Gives a widget the name by which tests find it, and the one that screen readers speak where it has
/// no text of its own.
template <typename Widget>
Widget *named(Widget *widget, const QString &objectName, const QString &accessibleName = {})
{
    widget->setObjectName(objectName);
    if (!accessibleName.isEmpty())
        widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace brumelo
