#pragma once

#include "libraryui/tracks/TrackDelegate.h"

#include <QTableView>

namespace brumelo {

class InlineTrackMetadataCell;
class TrackDurations;

/// The tracks that the library shows. Its selection is the library's track selection.
class TrackTable : public QTableView
{
    Q_OBJECT

public:
    TrackTable(const LibraryContext &context, TrackDurations &durations);
    using QTableView::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void showOtherTracks();
    void showSelection();
    void fitColumns();
    void fitNumberColumn();

    InlineTrackMetadataCell *openEditor() const;
    void commitOpenEditor();
    /// Until the rescan after a renumbering or a change from outside, rows name files that now hold
    /// other tracks. Such rows start that rescan if none runs.
    bool showsTheirFiles();
    bool pressButton(const QMouseEvent &event);
    void popUp(QMenu *menu, int row, const QPoint &position);

    LibraryContext m_context;
    TrackDurations &m_durations;
    TrackTableModel *m_model;
    TrackDelegate *m_delegate;
    /// Set while the library's selection is copied here, so that it is not copied back.
    bool m_isFollowingLibrary = false;
    QPersistentModelIndex m_pressedCell;
    bool m_isButtonPressed = false;
};

} // namespace brumelo
