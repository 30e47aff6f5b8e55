/*
 * Shows the title and subtitle of the current view and swaps the title row for an editor while a
 * numbered folder is being renamed. The flag m_isEditingFolderName records the wish to edit, and
 * refresh turns it into the visibility of the two rows. Saving runs as a coroutine and closes the
 * editor only after success. Changing the view or the root discards the edit.
 */
#include "libraryui/browser/FolderHeader.h"

#include "base/Text.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

#include <QKeyEvent>

namespace brumelo {

namespace {

// The unassigned view is tested first, then a numbered folder, then a system folder. The last text
// is for when none of them is selected.
QString titleOf(const LibraryState &library)
{
    if (library.isShowingUnassigned()) {
        const UnassignedMusicFolder *collection = library.selectedUnassignedFolder();
        return collection ? collection->displayName() : "Einzeltitel im Archiv";
    }
    if (const MusicFolder *folder = shownFolder(library))
        return folder->displayName();
    const SystemMusicFolder *system = library.selectedSystemFolder();
    return system ? system->name : "Ordner auswählen";
}

QString subtitleOf(const LibraryState &library)
{
    if (library.isShowingUnassigned())
        return "Lokale Sammlung · wird nicht auf die SD-Karte synchronisiert";
    const MusicFolder *folder = shownFolder(library);
    return folder ? formatted("%1 von maximal 255 Tracks", folder->tracks.size())
                  : "Systemordner · nur Anzeige und Wiedergabe";
}

} // namespace

// The initializer of m_titleRow uses m_title and m_edit, so these have to stay declared before it.
FolderHeader::FolderHeader(const LibraryContext &context)
    : m_context(context),
      m_title(label({}, TextStyle::title2)->elided()->selectable()),
      m_edit(flat(button("Bearbeiten", "pencil", [this] { beginFolderNameEdit(); }))),
      m_titleRow(box(row({m_title, m_edit, stretch()}))),
      m_editedFolderName(named(textField("Ordnername", {}, "Ordnername"), "folderName")),
      m_subtitle(caption()->elided())
{
    m_edit->setToolTip("Ordnernamen bearbeiten");
    m_edit->setFont(textFont(TextStyle::caption));
    m_editedFolderName->setFont(textFont(TextStyle::title2));
    m_editedFolderName->setMaximumWidth(420);
    QPushButton *discard = symbolButton("xmark", "Änderung verwerfen", [this] { discardFolderNameEdit(); });
    discard->setAccessibleName("Abbrechen");
    m_editorRow = box(row({expanding(m_editedFolderName, 100),
                           button("Sichern", "checkmark", [this] { saveEditedFolderName().detach(); }),
                           discard, stretch()}));
    // The table below stands still when the editor opens.
    m_titleRow->setMinimumHeight(m_editorRow->sizeHint().height());
    setLayout(column({m_titleRow, m_editorRow, m_subtitle}, {.spacing = 0, .margins = {16, 9, 16, 11}}));

    connect(m_editedFolderName, &QLineEdit::returnPressed, this, [this] { saveEditedFolderName().detach(); });
    // A change of contents only refreshes the labels and leaves the typed text alone. A change of
    // view or root closes the editor, as its text was meant for the folder shown before.
    connect(&context.library, &LibraryModel::contentsChanged, this, &FolderHeader::refresh);
    follow(
        context.library, this, [this] { discardFolderNameEdit(); }, &LibraryState::viewChanged,
        &LibraryState::rootChanged);
    refresh();
}

// Qt passes keys that the focused child ignores up to its parent, so Cancel, usually Escape,
// reaches this handler from the name field.
void FolderHeader::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel))
        discardFolderNameEdit();
    else
        QWidget::keyPressEvent(event);
}

void FolderHeader::beginFolderNameEdit()
{
    m_isEditingFolderName = true;
    // Makes the editor row visible first, so that the field can take the focus at once.
    refresh();
    m_editedFolderName->setText(titleOf(m_context.library));
    m_editedFolderName->selectAll();
    m_editedFolderName->setFocus();
}

Task<> FolderHeader::saveEditedFolderName()
{
    // Looks the folder up again and does nothing if no numbered folder is shown any more. The
    // pointer is not used after co_await, when the library may have changed its list. If the
    // renaming fails, the editor stays open with the typed text.
    const MusicFolder *folder = shownFolder(m_context.library);
    if (folder
        && co_await reportOutcome(m_context.app,
                                  m_context.library.renameFolder(folder->number, m_editedFolderName->text()),
                                  "Ordnername gespeichert"))
        discardFolderNameEdit();
}

// Also closes the editor after a successful save. The old text may stay in the field, since
// beginFolderNameEdit overwrites it.
void FolderHeader::discardFolderNameEdit()
{
    m_isEditingFolderName = false;
    m_editedFolderName->clearFocus();
    refresh();
}

void FolderHeader::refresh()
{
    const bool isFolder = shownFolder(m_context.library) != nullptr;
    // The flag alone is not enough: a change of contents can take the folder away while it is
    // still set, and the editor must not show then.
    const bool isEditing = isFolder && m_isEditingFolderName;
    m_title->setText(titleOf(m_context.library));
    m_subtitle->setText(subtitleOf(m_context.library));
    m_edit->setVisible(isFolder);
    m_titleRow->setVisible(!isEditing);
    m_editorRow->setVisible(isEditing);
}

} // namespace brumelo
