/*
 * Gives dialogs a common way to open, size and close. A subclass sets its content first; `present`
 * then places the sheet above the frontmost one and opens it. With a fixed width, the height is
 * worked out anew at each layout request.
 */
#include "widgets/dialogs/Sheet.h"

#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"

#include <QScreen>
#include <QWindow>

namespace brumelo {

namespace {

constexpr int margin = 24;

} // namespace

Sheet::Sheet(const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Sheet::present()
{
    // The sheet stays its parent's child, so it outlives another sheet that it merely lies on.
    if (QWidget *front = parentWidget() ? frontmostWindow(parentWidget()) : nullptr;
        front && front != parentWidget()->window()) {
        // Creates the native window, without which `windowHandle` would still be null.
        winId();
        windowHandle()->setTransientParent(front->windowHandle());
    }
    fitHeight();
    open();
}

void Sheet::reject()
{
    // QDialog sends both Escape and the close button through here.
    if (m_isDismissible)
        QDialog::reject();
}

void Sheet::setContent(QLayout *content, int width)
{
    setLayout(column({content}, {.margins = all(margin)}));
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedWidth(width);
    m_followsContent = true;
}

void Sheet::setContent(QLayout *content, QSize size)
{
    setLayout(column({content}, {.margins = all(margin)}));
    // A request for 1200 by 800 becomes 1200 by 768 on a screen with 1366 by 768 free. A screen
    // smaller than 980 by 640 counts as that size.
    resize(size.boundedTo(screen()->availableSize().expandedTo({980, 640})));
}

QPushButton *Sheet::cancelButton(const QString &title)
{
    return button(title, [this] { reject(); });
}

bool Sheet::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Polish)
        fitHeight();
    return result;
}

void Sheet::fitHeight()
{
    if (m_followsContent)
        setFixedHeight(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height());
}

QWidget *frontmostWindow(QWidget *widget)
{
    QWidget *front = widget->window();
    for (QDialog *dialog : front->findChildren<QDialog *>()) {
        // Among several visible dialogs, the last in child order wins.
        if (dialog->isVisible())
            front = dialog;
    }
    return front;
}

} // namespace brumelo
