/*
 * Makes buttons, checkboxes and menus with the same conventions for titles, symbols and actions.
 * The other button makers start from `button`, and the functions that take a button change it and
 * return it, so that calls can be nested. Actions are connected with the button or entry itself as
 * context and end with it. Titles pass through `plainTitle` on the way to Qt.
 */
#include "widgets/controls/Buttons.h"

#include "widgets/look/Icons.h"
#include "widgets/look/Style.h"

#include <QDesktopServices>

namespace brumelo {

QString plainTitle(const QString &text)
{
    // Qt takes a single "&" for a shortcut mark and shows a double one as one: "R&B" is passed on
    // as "R&&B" and appears as "R&B".
    return QString(text).replace('&', "&&");
}

QPushButton *button(const QString &title, Action action)
{
    return button(title, QString(), std::move(action));
}

QPushButton *button(const QString &title, const QString &symbol, Action action)
{
    auto *result = new QPushButton(symbolIcon(symbol), plainTitle(title));
    // In a dialog, push buttons are auto-default by default, and Return would press whichever has
    // the focus. Here a button has to be chosen through `defaultAction`.
    result->setAutoDefault(false);
    // Calling an empty `std::function` throws, so none is connected.
    if (action)
        QObject::connect(result, &QPushButton::clicked, result, std::move(action));
    return result;
}

QPushButton *symbolButton(const QString &symbol, const QString &purpose, Action action)
{
    QPushButton *result = flat(button({}, symbol, std::move(action)));
    result->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    result->setToolTip(purpose);
    result->setAccessibleName(purpose);
    return result;
}

QPushButton *menuButton(const QString &title, const QString &symbol, QMenu *menu)
{
    QPushButton *result = button(title, symbol);
    // `setMenu` does not take ownership, so the button becomes the parent. The window flags are
    // passed along because `setParent` would otherwise reset them and the menu would no longer be
    // a popup.
    menu->setParent(result, menu->windowFlags());
    result->setMenu(menu);
    return result;
}

QPushButton *link(const QString &title, const QUrl &address)
{
    QPushButton *result = flat(button(title, [address] { QDesktopServices::openUrl(address); }));
    setRole(result, ButtonRole::link);
    result->setCursor(Qt::PointingHandCursor);
    result->setToolTip(address.toDisplayString());
    return result;
}

QPushButton *prominent(QPushButton *button)
{
    // A button has one role, so the combination is a role too. `prominent(destructive(b))` and
    // `destructive(prominent(b))` both end at `prominentDestructive`.
    setRole(button, roleOf(button) == ButtonRole::destructive ? ButtonRole::prominentDestructive
                                                              : ButtonRole::prominent);
    return button;
}

QPushButton *destructive(QPushButton *button)
{
    setRole(button, roleOf(button) == ButtonRole::prominent ? ButtonRole::prominentDestructive
                                                            : ButtonRole::destructive);
    return button;
}

QPushButton *flat(QPushButton *button)
{
    button->setFlat(true);
    return button;
}

QPushButton *defaultAction(QPushButton *button)
{
    button->setDefault(true);
    return prominent(button);
}

QCheckBox *toggle(const QString &title, std::function<void(bool)> toggled)
{
    auto *result = new QCheckBox(plainTitle(title));
    // `clicked` is not emitted by `setChecked`, so code can set the state without setting off the
    // callback.
    if (toggled)
        QObject::connect(result, &QCheckBox::clicked, result, std::move(toggled));
    return result;
}

QAction *addEntry(QMenu *menu, const QString &title, const QString &symbol, Action action)
{
    QAction *entry = menu->addAction(symbolIcon(symbol), plainTitle(title));
    QObject::connect(entry, &QAction::triggered, entry, std::move(action));
    return entry;
}

QAction *addDeleteEntry(QMenu *menu, const QString &title, Action action)
{
    QAction *entry = addEntry(menu, title, {}, std::move(action));
    entry->setIcon(symbolIcon("trash", Tone::danger));
    return entry;
}

void addHeading(QMenu *menu, const QString &title)
{
    QAction *heading = menu->addAction(plainTitle(title));
    heading->setEnabled(false);
    heading->setFont(textFont(TextStyle::caption, QFont::DemiBold));
}

QMenu *dynamicMenu(std::function<void(QMenu *)> fill)
{
    auto *menu = new QMenu;
    menu->setToolTipsVisible(true);
    // The menu is filled before it is shown, and `fill` lives in the connection as long as the
    // menu does.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, fill = std::move(fill)] {
        menu->clear();
        // `clear` leaves submenus behind as children, and they would pile up with each opening.
        // Only direct children are deleted, as deeper ones go with their parents.
        qDeleteAll(menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
        fill(menu);
    });
    return menu;
}

} // namespace brumelo
