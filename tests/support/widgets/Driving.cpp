/*
 * Drives Qt widgets for tests and reads back what they show. Text and button lookups go through
 * one visibility check, so hidden children and separate windows below the root are passed over.
 * Steps that depend on later work wait by running the event loop, while picking, typing and menu
 * choices act at once and throw when the widget refuses them. The palette is applied once for the
 * whole run, before the first test.
 */
#include "support/widgets/Driving.h"

#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

#include <QDir>

namespace brumelo::test {

namespace {

class Look : public testing::Environment
{
    void SetUp() override
    {
        applyLook(qEnvironmentVariableIsSet("SNAPSHOT_DARK") ? Appearance::dark : Appearance::light);
    }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. Static initialisation
// registers it before the tests are run.
const auto *const look = testing::AddGlobalTestEnvironment(new Look);

bool isShownIn(const QWidget *widget, const QWidget *root)
{
    // isVisibleTo ignores whether the root itself is on screen. The window comparison drops
    // dialogs parented to the root, which findChildren returns as well.
    return widget->isVisibleTo(root) && widget->window() == root->window();
}

void runLayouts()
{
    // A change travels up through nested layouts one event at a time.
    for (int depth = 0; depth < 10; ++depth)
        QCoreApplication::processEvents();
}

} // namespace

void show(QWidget &widget, QSize size)
{
    widget.resize(size);
    widget.show();
    widget.activateWindow();
    runLayouts();
}

QString shownText(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!isShownIn(widget, root))
            continue;
        // Button text stores a literal ampersand doubled, since a single one marks a shortcut:
        // "Save && Quit" is listed as "Save & Quit".
        if (const auto *label = qobject_cast<const Label *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text().replace("&&", "&");
        else if (const auto *picker = qobject_cast<const QComboBox *>(widget))
            texts << picker->currentText();
    }
    texts.removeAll(QString());
    return texts.join('\n');
}

testing::AssertionResult waitForText(const QWidget *root, const QString &part)
{
    // Events handled during the wait may delete the root. The predicate then ends the wait early,
    // and the second check of the pointer turns that into a failure.
    const QPointer<const QWidget> alive = root;
    if (waitUntil([&] { return !alive || shownText(root).contains(part); }) && alive)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << '"' << part.toStdString() << "\" is not among:\n"
                                       << (alive ? shownText(root).toStdString() : "(closed)");
}

QAbstractButton *findButton(const QWidget *root, const QString &title)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        const bool matches = button->text() == plainTitle(title) || button->accessibleName() == title
                             || button->objectName() == title;
        if (matches && isShownIn(button, root))
            return button;
    }
    return nullptr;
}

void click(const QWidget *root, const QString &title)
{
    // The predicate's last run sets this, so the click goes to the very button that was just found
    // enabled.
    QAbstractButton *button = nullptr;
    if (!waitUntil([&] { return (button = findButton(root, title)) && button->isEnabled(); }))
        throw std::runtime_error(
            QString("Cannot click \"" + title + "\" among:\n" + shownText(root)).toStdString());
    button->click();
}

void type(QLineEdit *field, const QString &text)
{
    if (!field->isEnabled() || field->isReadOnly())
        throw std::runtime_error("The field cannot be edited.");
    // Inserting over the selection runs the field's validator, which setText would bypass.
    field->selectAll();
    field->insert(text);
}

void pick(QComboBox *picker, const QString &title)
{
    const int index = picker->findText(title);
    if (index < 0 || !picker->isEnabled())
        throw std::runtime_error("Cannot pick " + title.toStdString());
    // setCurrentIndex does not send activated, which Qt reserves for the user's choice, so it is
    // emitted by hand, even if the index was already current.
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

QAction *findEntry(QMenu *menu, const QString &title)
{
    // Menus filled on demand have no entries before this signal. The recursion sends it to each
    // submenu it enters.
    emit menu->aboutToShow();
    for (QAction *entry : menu->actions()) {
        if (entry->isVisible() && entry->text() == plainTitle(title))
            return entry;
        if (QAction *inner = entry->menu() ? findEntry(entry->menu(), title) : nullptr)
            return inner;
    }
    return nullptr;
}

void trigger(QMenu *menu, const QString &title)
{
    QAction *entry = findEntry(menu, title);
    if (!entry || !entry->isEnabled())
        throw std::runtime_error("Cannot choose " + title.toStdString());
    entry->trigger();
}

Prompt answerPrompt(const QString &buttonTitle)
{
    const PromptSheet *sheet = waitForSheet<PromptSheet>();
    // Copied before the click, which may close and destroy the sheet.
    const Prompt prompt = sheet->prompt();
    click(sheet, buttonTitle);
    runLayouts();
    return prompt;
}

Paths ScriptedFileChooser::choose(const FilePanel &panel)
{
    shownPanels.push_back(panel);
    if (m_answers.empty())
        return {};
    const Paths answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void snapshot(QWidget *widget, const QString &name)
{
    runLayouts();
    // Grabbed even when no folder is set, so that the painting code runs in either case.
    const QPixmap picture = widget->grab();
    if (const QString folder = qEnvironmentVariable("SNAPSHOT_DIR");
        !folder.isEmpty() && QDir().mkpath(folder))
        picture.save(folder + '/' + name + ".png");
}

} // namespace brumelo::test
