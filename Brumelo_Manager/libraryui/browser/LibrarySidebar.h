/*
 * Declares a pane that switches between card and archive. The widgets are created once in the
 * constructor and afterwards only updated by the two refresh methods.
 */
#pragma once

#include "libraryui/LibraryContext.h"

#include <QWidget>

class QMenu;
class QPushButton;

namespace brumelo {

class Label;
class SegmentedPicker;
class SidebarList;

/// The left pane: the folders of the card or, for a profile, the archive.
class LibrarySidebar : public QWidget
{
    Q_OBJECT

public:
    explicit LibrarySidebar(const LibraryContext &context);

private:
    bool showsArchive() const;
    void setMediaTab(bool isArchive);
    void fillSortMenu(QMenu *menu);
    void refresh();
    void refreshCleanButton();

    LibraryContext m_context;

    Label *m_title;
    QPushButton *m_sort;
    QPushButton *m_createFolder;
    SegmentedPicker *m_mediaTab;
    // Declared before m_storageErrorNote, whose initializer wraps this label. The same holds for
    // m_migrationWarning and its note.
    Label *m_storageError;
    QWidget *m_storageErrorNote;
    Label *m_migrationWarning;
    QWidget *m_migrationWarningNote;
    Label *m_emptyArchive;
    SidebarList *m_list;
    QPushButton *m_clean;
    QWidget *m_footer;
};

} // namespace brumelo
