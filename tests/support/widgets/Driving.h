#pragma once

#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "widgets/dialogs/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <deque>

/// Drives real widgets as a user would. What cannot be found or used is thrown, which ends the test
/// with a list of what is there.
namespace brumelo::test {

/// Shows a screen as a window of this size.
void show(QWidget &widget, QSize size = {980, 640});

/// A child of this type and, when one is given, name. A visible one is preferred.
template <typename Widget>
Widget *find(const QObject *root, const QString &objectName = {})
{
    const auto all = root->findChildren<Widget *>(objectName);
    for (Widget *widget : all) {
        if (widget->isVisible())
            return widget;
    }
    if (all.isEmpty())
        throw std::runtime_error("No such widget: " + objectName.toStdString() + " "
                                 + Widget::staticMetaObject.className());
    return all.last();
}

/// The texts of the labels and buttons that `root` shows, one per line. Open sheets do not count.
QString shownText(const QWidget *root);
[[nodiscard]] testing::AssertionResult waitForText(const QWidget *root, const QString &part);

/// The visible button with this title, accessible name or object name; null when there is none.
QAbstractButton *findButton(const QWidget *root, const QString &title);

/// Waits until that button is there and enabled, and clicks it.
void click(const QWidget *root, const QString &title);

/// Replaces the text of a field as typing does.
void type(QLineEdit *field, const QString &text);
void pick(QComboBox *picker, const QString &title);

/// The entry of a menu or its submenus, after the menu has filled itself; null when there is none.
QAction *findEntry(QMenu *menu, const QString &title);
void trigger(QMenu *menu, const QString &title);

/// The open sheet of this type; null when there is none.
template <typename SheetType>
SheetType *openSheet()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *sheet = dynamic_cast<SheetType *>(window); sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

template <typename SheetType>
SheetType *waitForSheet()
{
    if (!waitUntil([] { return openSheet<SheetType>(); }))
        throw std::runtime_error(std::string("No sheet opened: ") + SheetType::staticMetaObject.className());
    return openSheet<SheetType>();
}

/// Waits for an alert or confirmation, presses one of its buttons and gives what it said.
Prompt answerPrompt(const QString &buttonTitle);

/// Answers file panels with the paths given to `answerWith`, in order, and cancels any further ones.
class ScriptedFileChooser : public FileChooser
{
public:
    void answerWith(Paths paths) { m_answers.push_back(std::move(paths)); }
    Paths choose(const FilePanel &panel) override;

    std::vector<FilePanel> shownPanels;

private:
    std::deque<Paths> m_answers;
};

/// Paints the widget, and saves it as `name`.png when SNAPSHOT_DIR names a folder. With
/// SNAPSHOT_DARK set, tests run in the dark palette.
void snapshot(QWidget *widget, const QString &name);

} // namespace brumelo::test
