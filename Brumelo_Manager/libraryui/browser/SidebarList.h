#pragma once

#include "libraryui/LibraryContext.h"
#include "libraryui/browser/SidebarModel.h"

#include <QListView>

namespace brumelo {

/// The folders or collections of the sidebar. Its selection is what the library shows.
class SidebarList : public QListView
{
    Q_OBJECT

public:
    explicit SidebarList(const LibraryContext &context);

    void setRows(std::vector<SidebarRow> rows);

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showSelection();
    void editFolderCover(int number);
    void fillFolderMenu(QMenu *menu, const MusicFolder &folder);

    LibraryContext m_context;
    SidebarModel *m_model;
    /// Set while the library's selection is copied here, so that it is not copied back.
    bool m_isFollowingLibrary = false;
};

} // namespace brumelo
