/*
 * Asks for a folder's display name and saves it through the library. The button starts `save` as a
 * detached task, and the sheet closes only once that reports success.
 */
#include "libraryui/sheets/FolderNameEditor.h"

#include "base/Text.h"
#include "libraryui/LibraryContext.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

namespace brumelo {

FolderNameEditor::FolderNameEditor(AppModel &app, const MusicFolder &folder, QWidget *parent)
    : Sheet(formatted("Ordner %1 benennen", numberedFolderName(folder.number)), parent)
{
    QLineEdit *name = textField("Anzeigename", folder.displayName(), "Anzeigename");
    // The number is copied, so the button does not depend on `folder` after the constructor; the
    // text is read at the click.
    QPushButton *saveButton = button(
        "Sichern", [this, &app, name, number = folder.number] { save(app, number, name->text()).detach(); });
    setContent(
        column(
            {title(windowTitle()), name,
             caption(
                 "Der Name wird auf der SD-Karte gespeichert und bleibt beim nächsten Öffnen erhalten. Leeres Feld entfernt den eigenen Namen."),
             row({stretch(), cancelButton(), defaultAction(saveButton)})},
            {.spacing = 14}),
        460);
    name->selectAll();
    name->setFocus();
}

// `name` is taken by value because it must survive the suspension while the folder is renamed.
Task<> FolderNameEditor::save(AppModel &app, int number, QString name)
{
    if (co_await reportOutcome(app, app.library().renameFolder(number, name)))
        accept();
}

} // namespace brumelo
