/*
 * Shows a sheet with one name field and passes the trimmed text to the caller's function on
 * saving. The save button is enabled only while that text is not empty, which is what keeps an
 * empty name from being committed.
 */
#include "editor/views/ProjectNamePrompt.h"

#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

namespace brumelo {

ProjectNamePrompt::ProjectNamePrompt(const QString &heading, const QString &name,
                                     std::function<void(const QString &)> commit, QWidget *parent)
    : Sheet(heading, parent)
{
    QLineEdit *field = named(textField("Projektname", name, "Projektname"), "projectNameInput");
    QPushButton *save = defaultAction(button("Speichern", [this, field, commit = std::move(commit)] {
        accept();
        commit(field->text().trimmed());
    }));
    // Spaces alone count as empty.
    const auto enableSave = [save, field] { save->setEnabled(!field->text().trimmed().isEmpty()); };
    connect(field, &QLineEdit::textChanged, save, enableSave);
    // textChanged comes only with a later edit, so the name given at the start is checked here.
    enableSave();

    setContent(
        column(
            {
                title(heading),
                paragraph("Verwende einen Namen, an dem du dieses Audioprojekt später wiedererkennst."),
                field,
                space(4),
                row({stretch(), cancelButton(), save}),
            },
            {.spacing = 12}),
        460);
    // Typing at once replaces the suggested or current name.
    field->selectAll();
    field->setFocus();
}

} // namespace brumelo
