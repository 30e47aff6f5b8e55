#pragma once

#include "libraryui/LibraryContext.h"

#include <QWidget>

class QMenu;
class QPushButton;
class QVBoxLayout;

namespace brumelo {

class Label;

/// The pane "Aktionen": every command for what the library shows and for the selected tracks.
class FolderActionsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FolderActionsPanel(const LibraryContext &context);

private:
    using Condition = std::function<bool()>;

    struct Row
    {
        QString title;
        QString symbol;
        /// A row either acts or opens a menu.
        std::function<void()> action = {};
        std::function<void(QMenu *)> menu = {};
        /// Without them, a row is always shown and enabled.
        Condition isShown = {};
        Condition isEnabled = {};
        std::function<QString()> toolTip = {};
        /// Its command renames or removes tracks, so it is inactive while the library `isRearranging`.
        bool rearranges = false;
    };

    QPushButton *add(Row row);
    void addFolderRows();
    void addSelectionRows();
    void addToolRows();
    void refresh();

    bool hasSelection() const;

    /// The selected tracks, or all that are shown when none is selected.
    MusicTracks tracksForAction() const;

    LibraryContext m_context;
    std::vector<std::pair<QPushButton *, Row>> m_rows;
    /// Finding this out reads the disk, so it is done only when the folders or the view change.
    bool m_canRestore = false;

    QVBoxLayout *m_column;
    QWidget *m_buttons;
    Label *m_explanation;
};

} // namespace brumelo
