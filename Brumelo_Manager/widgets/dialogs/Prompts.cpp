/*
 * Turns questions, messages and file panels into tasks that a coroutine can await. Each one opens
 * a window without blocking, and the window's `finished` signal resolves the task with what was
 * chosen. `confirm` and `alert` are built on `ask`, and `choosePath` on `choosePaths`. A living
 * `FileChooser` is asked instead of the desktop, through one pointer that all file panels share.
 */
#include "widgets/dialogs/Prompts.h"

#include "base/Completion.h"
#include "platform/host/Locations.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace brumelo {

namespace {

FileChooser *replacedChooser = nullptr;

/// A tool's error output can be longer than the screen.
LayoutItem messageView(const QString &message)
{
    Label *text = paragraph(message)->selectable();
    // 699 characters with 11 line breaks still show in full; one more of either moves the text
    // into a scroll area of fixed height.
    if (message.size() < 700 && message.count('\n') < 12)
        return message.isEmpty() ? LayoutItem() : text;
    QScrollArea *area = scrolling(column({text, stretch()}));
    area->setFixedHeight(260);
    return area;
}

/// The desktop's own panels match a pattern exactly as written, so "*.mp3" would hide the
/// "TRACK01.MP3" of an old CD rip there, while Qt's own panel ignores the case. So each letter
/// becomes a class of both its cases, and the patterns as the caller wrote them move into the name,
/// which is all that a panel shows once it hides the details:
/// "Audiodateien (*.mp3)" becomes "Audiodateien (*.mp3) (*.[mM][pP]3)".
QString caseBlindFilter(const QString &filter)
{
    static const QRegularExpression namedPatterns(R"(^.*\(([^()]*)\)$)");
    const QRegularExpressionMatch match = namedPatterns.match(filter);
    // A filter that does not end in patterns in parentheses, such as an empty one, stays as it is.
    if (!match.hasMatch())
        return filter;
    QString patterns;
    for (const QChar character : match.capturedView(1)) {
        const QChar lower = character.toLower(), upper = character.toUpper();
        // Digits, dots, stars and spaces have no second case, so they are copied unchanged.
        if (lower == upper)
            patterns += character;
        else
            patterns += QString('[') + lower + upper + ']';
    }
    return filter + " (" + patterns + ")";
}

QFileDialog *makeFileDialog(QWidget *parent, const FilePanel &panel)
{
    auto *dialog = new QFileDialog(parent, panel.title, {}, caseBlindFilter(panel.filter));
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only the first panel of a run is sent to the home folder; later ones leave the starting
    // folder to Qt.
    if (static bool isFirst = true; std::exchange(isFirst, false))
        dialog->setDirectory(toText(homeFolder()));
    switch (panel.mode) {
    case FilePanel::openFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case FilePanel::openFiles:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case FilePanel::openFolder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case FilePanel::saveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->selectFile(panel.proposedName);
        break;
    }
    if (!panel.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, panel.prompt);
    return dialog;
}

} // namespace

PromptSheet::PromptSheet(const Prompt &prompt, QWidget *parent)
    : Sheet(prompt.title, parent), m_prompt(prompt)
{
    QPushButton *cancel = cancelButton(prompt.cancelTitle);
    // The button that gets Return and the focus. It stays the cancel button unless there is
    // exactly one choice and that one is not destructive: with two harmless choices, Return still
    // cancels.
    QPushButton *safest = cancel;
    auto *buttons = row({stretch(), cancel});
    int buttonsWidth = cancel->sizeHint().width();
    for (int index = 0; const PromptChoice &choice : prompt.choices) {
        QPushButton *choose = button(choice.title, choice.symbol, [this, index] {
            // Stored before `accept`, because closing emits `finished`, and `ask` reads the choice
            // then.
            m_choice = index;
            accept();
        });
        if (choice.isDestructive)
            prominent(destructive(choose));
        else if (prompt.choices.size() == 1)
            safest = defaultAction(choose);
        buttons->addWidget(choose);
        buttonsWidth += choose->sizeHint().width() + buttons->spacing();
        ++index;
    }
    if (prompt.choices.empty())
        prominent(cancel);

    const bool isWarning = prompt.symbol.isEmpty();
    auto *picture = new SymbolView(isWarning ? "exclamationmark.triangle.fill" : prompt.symbol,
                                   isWarning ? Tone::warning : Tone::accent, 32);
    auto *texts =
        column({paragraph(prompt.title, TextStyle::title3, Tone::primary), messageView(prompt.message)});
    // The sheet grows with its buttons. Widths of 100 and 150 with a spacing of 8 make 258, and
    // 322 with the 64, which is raised to 480; nothing goes beyond 900.
    setContent(column({row({aligned(picture, Qt::AlignTop), expanding(texts)}, {.spacing = 16}), buttons},
                      {.spacing = 20}),
               std::clamp(buttonsWidth + 64, 480, 900));
    safest->setDefault(true);
    safest->setFocus();
}

Task<std::optional<int>> ask(QWidget *parent, Prompt prompt)
{
    return fromCallback<std::optional<int>>([=](Completion<std::optional<int>> done) {
        auto *sheet = new PromptSheet(prompt, parent);
        // Also runs after a cancel, when no choice was stored and the answer is empty.
        QObject::connect(sheet, &QDialog::finished, sheet, [=] { done.resolve(sheet->choice()); });
        sheet->present();
    });
}

Task<bool> confirm(QWidget *parent, QString title, QString message, PromptChoice choice)
{
    // The one choice has index 0, so the presence of an answer counts, not its number.
    co_return (co_await ask(parent, {.title = title, .message = message, .choices = {choice}})).has_value();
}

Task<> alert(QWidget *parent, QString title, QString message)
{
    co_await ask(parent, {.title = title, .message = message, .cancelTitle = "OK"});
}

Task<Paths> choosePaths(QWidget *parent, FilePanel panel)
{
    return fromCallback<Paths>([=](Completion<Paths> done) {
        // Resolves at once, without making a dialog.
        if (replacedChooser)
            return done.resolve(replacedChooser->choose(panel));
        QFileDialog *dialog = makeFileDialog(parent, panel);
        QObject::connect(dialog, &QDialog::finished, dialog, [=](int result) {
            Paths paths;
            if (result == QDialog::Accepted)
                std::ranges::transform(dialog->selectedFiles(), std::back_inserter(paths), toPath);
            // The dialog deletes itself on close, but only once control returns to the event loop,
            // so its files can still be read in this slot.
            done.resolve(paths);
        });
        dialog->open();
    });
}

Task<std::optional<Path>> choosePath(QWidget *parent, FilePanel panel)
{
    const Paths paths = co_await choosePaths(parent, panel);
    co_return paths.empty() ? std::nullopt : std::optional(paths.front());
}

FileChooser::FileChooser()
{
    // There is one pointer and the destructor clears it, so keep one chooser at a time.
    replacedChooser = this;
}

FileChooser::~FileChooser()
{
    replacedChooser = nullptr;
}

} // namespace brumelo
