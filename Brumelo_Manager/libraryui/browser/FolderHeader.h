#pragma once

#include "libraryui/LibraryContext.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace brumelo {

class Label;

/// Names what the library shows, and renames a numbered folder in place.
class FolderHeader : public QWidget
{
    Q_OBJECT

public:
    explicit FolderHeader(const LibraryContext &context);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void beginFolderNameEdit();
    Task<> saveEditedFolderName();
    void discardFolderNameEdit();
    void refresh();

    LibraryContext m_context;
    bool m_isEditingFolderName = false;

    Label *m_title;
    QPushButton *m_edit;
    QWidget *m_titleRow;
    QLineEdit *m_editedFolderName;
    QWidget *m_editorRow;
    Label *m_subtitle;
};

} // namespace brumelo
