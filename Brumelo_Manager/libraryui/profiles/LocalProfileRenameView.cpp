/*
 * Edits one profile's name and hands the text to the library, closing once the library has
 * accepted it. The sheet keeps the profile's id and not the profile itself, so the object passed
 * in need not outlive the constructor.
 */
#include "libraryui/profiles/LocalProfileRenameView.h"

#include "base/Text.h"
#include "libraryui/LibraryContext.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

namespace brumelo {

LocalProfileRenameView::LocalProfileRenameView(AppModel &app, const LibraryProfile &profile, QWidget *parent)
    : Sheet("Profil umbenennen", parent),
      m_app(app),
      m_profileID(profile.id),
      m_name(textField("Profilname", profile.name, "Profilname"))
{
    auto *saveButton = button("Sichern", [this] { save().detach(); });
    setContent(column(
                   {
                       title(windowTitle()),
                       m_name,
                       row({stretch(), cancelButton(), defaultAction(saveButton)}),
                   },
                   {.spacing = 16}),
               420);

    // Follows edits alone: a blank text disables saving, and the next text that isn't blank
    // enables it again.
    connect(m_name, &QLineEdit::textChanged, saveButton,
            [saveButton](const QString &text) { saveButton->setEnabled(!isBlank(text)); });
    m_name->selectAll();
    m_name->setFocus();
}

Task<> LocalProfileRenameView::save()
{
    if (co_await reportOutcome(m_app, m_app.library().renameProfile(m_profileID, m_name->text())))
        accept();
}

} // namespace brumelo
