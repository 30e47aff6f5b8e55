#pragma once

#include "base/Path.h"
#include "base/Task.h"
#include "widgets/dialogs/Sheet.h"

#include <optional>
#include <vector>

namespace brumelo {

struct PromptChoice
{
    QString title;
    bool isDestructive = false;
    QString symbol;
};

struct Prompt
{
    QString title;
    QString message;
    /// Beside the one that cancels. Return never presses a destructive one.
    std::vector<PromptChoice> choices;
    QString cancelTitle = "Abbrechen";
    /// Without one, the picture is a warning sign.
    QString symbol;
};

class PromptSheet : public Sheet
{
    Q_OBJECT

public:
    PromptSheet(const Prompt &prompt, QWidget *parent);

    const Prompt &prompt() const { return m_prompt; }
    std::optional<int> choice() const { return m_choice; }

private:
    Prompt m_prompt;
    std::optional<int> m_choice;
};

/// The index of the choice, or nothing when the user cancelled.
Task<std::optional<int>> ask(QWidget *parent, Prompt prompt);

/// A question with one choice beside "Abbrechen".
Task<bool> confirm(QWidget *parent, QString title, QString message, PromptChoice choice);

/// A message with "OK".
Task<> alert(QWidget *parent, QString title, QString message);

struct FilePanel
{
    enum Mode { openFile, openFiles, openFolder, saveFile };

    Mode mode;
    QString title;
    /// The title of the button that confirms.
    QString prompt;
    /// As in "Audiodateien (*.mp3 *.wav)".
    QString filter;
    /// For `saveFile`.
    QString proposedName;
};

/// What the user chose; empty when the panel was cancelled.
Task<Paths> choosePaths(QWidget *parent, FilePanel panel);
Task<std::optional<Path>> choosePath(QWidget *parent, FilePanel panel);

/// File panels belong to the desktop, so tests put their own in place. While one exists, it answers.
class FileChooser
{
public:
    FileChooser();
    virtual ~FileChooser();

    virtual Paths choose(const FilePanel &panel) = 0;
};

} // namespace brumelo
