#pragma once

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace brumelo {

using Action = std::function<void()>;

/// A title for a button or menu entry that is shown as it is: "&" marks no shortcut.
QString plainTitle(const QString &text);

QPushButton *button(const QString &title, Action action = {});
QPushButton *button(const QString &title, const QString &symbol, Action action = {});

/// A symbol without a border. Its purpose is the tooltip and the name for screen readers.
QPushButton *symbolButton(const QString &symbol, const QString &purpose, Action action = {});

/// Opens `menu`, which it owns from now on.
QPushButton *menuButton(const QString &title, const QString &symbol, QMenu *menu);

/// Opens a web address in the browser.
QPushButton *link(const QString &title, const QUrl &address);

/// These combine: `prominent(destructive(button(…)))` is filled red.
QPushButton *prominent(QPushButton *button);
QPushButton *destructive(QPushButton *button);

/// Without a border and starting at the left, for lists of actions.
QPushButton *flat(QPushButton *button);

/// Prominent, and pressed by Return in its sheet.
QPushButton *defaultAction(QPushButton *button);

/// `toggled` is called only when the user changes it.
QCheckBox *toggle(const QString &title, std::function<void(bool)> toggled = {});

QAction *addEntry(QMenu *menu, const QString &title, const QString &symbol, Action action);

/// An entry that deletes: its trash symbol is red, as on every button that deletes.
QAction *addDeleteEntry(QMenu *menu, const QString &title, Action action);

/// A small grey heading within a menu.
void addHeading(QMenu *menu, const QString &title);

/// A menu that `fill` fills anew each time it opens, so that it always shows the present state.
QMenu *dynamicMenu(std::function<void(QMenu *)> fill);

} // namespace brumelo
