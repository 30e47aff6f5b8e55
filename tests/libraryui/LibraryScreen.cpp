/*
 * Turns rows, titles and menu entries into mouse events at the right spot, and reads texts back
 * from the models behind the lists. Positions are in viewport coordinates, so the events go to the
 * viewport and not to the list itself. A title, button or menu that is not there throws, which
 * ends the test at the point where it went wrong.
 */
#include "LibraryScreen.h"

namespace brumelo::test {

namespace {

// Reads the model and not the screen, so rows scrolled out of sight and hidden columns are
// included.
QStringList textsOf(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

QMenu *rightClick(QWidget *viewport, const QPoint &position)
{
    QTest::mouseClick(viewport, Qt::RightButton, {}, position);
    // The request for a menu is an event of its own beside the mouse click. The menu must open
    // without blocking, or sendEvent() would not return while it is open.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, viewport->mapToGlobal(position));
    QApplication::sendEvent(viewport, &event);
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return menu;
    throw std::runtime_error("No menu opened.");
}

} // namespace

QString LibraryScreen::takeError()
{
    idle();
    // The message is copied before it is dismissed. If there is none, the placeholder makes the
    // caller's comparison fail instead of reading an empty optional.
    const QString message = app.showError() ? *app.errorMessage() : "(no error)";
    app.dismissError();
    return message;
}

QPoint LibraryScreen::cellCenter(int row, int column) const
{
    return table()->visualRect(table()->model()->index(row, column)).center();
}

QStringList LibraryScreen::columnTexts(int column) const
{
    return textsOf(*table()->model(), column);
}

QStringList LibraryScreen::sidebarTitles() const
{
    return textsOf(*sidebar()->model(), 0);
}

void LibraryScreen::clickCell(int row, int column, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cellCenter(row, column));
}

void LibraryScreen::clickRowButton(int row, TrackDelegate::RowButton button)
{
    // The buttons are painted by the delegate and are no widgets, so the delegate has to say where
    // in the cell each one lies.
    const QRect cell = table()->visualRect(table()->model()->index(row, buttons));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                      TrackDelegate::buttonRect(cell, button).center());
}

QPoint LibraryScreen::sidebarRowCenter(const QString &title) const
{
    const qsizetype row = sidebarTitles().indexOf(title);
    // The message lists the titles that are there, which shows at once whether a name or a count
    // has changed.
    if (row < 0)
        throw std::runtime_error((title + " is not among " + sidebarTitles().join(", ")).toStdString());
    return sidebar()->visualRect(sidebar()->model()->index(int(row), 0)).center();
}

void LibraryScreen::clickSidebar(const QString &title)
{
    QTest::mouseClick(sidebar()->viewport(), Qt::LeftButton, {}, sidebarRowCenter(title));
    settle();
}

QLineEdit *LibraryScreen::typeInto(int row, int column, const QString &text)
{
    clickCell(row, column);
    // The click has opened the editor as a child of the table. The text is not saved yet: the
    // caller sends Return to keep it or Escape to drop it.
    QLineEdit *editor = find<QLineEdit>(table());
    type(editor, text);
    return editor;
}

QMenu *LibraryScreen::menuOf(const QString &buttonTitle) const
{
    if (const auto *button = qobject_cast<QPushButton *>(findButton(&view, buttonTitle)))
        return button->menu();
    throw std::runtime_error("No menu button " + buttonTitle.toStdString());
}

QMenu *LibraryScreen::trackMenu(int row)
{
    return rightClick(table()->viewport(), cellCenter(row, number));
}

QMenu *LibraryScreen::sidebarMenu(const QString &title)
{
    return rightClick(sidebar()->viewport(), sidebarRowCenter(title));
}

QStringList LibraryScreen::entriesOf(QMenu *menu)
{
    // Menus that fill themselves on this signal are brought up to date without being shown.
    // Closing matters for those opened by a right click, which would otherwise catch the next
    // click.
    emit menu->aboutToShow();
    QStringList titles;
    for (const QAction *entry : menu->actions())
        titles << entry->text();
    menu->close();
    return titles;
}

void LibraryScreen::choose(QMenu *menu, const QString &title)
{
    menu->close();
    trigger(menu, title);
    idle();
}

} // namespace brumelo::test
