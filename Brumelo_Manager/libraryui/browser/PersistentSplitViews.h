#pragma once

#include "platform/host/UserDefaults.h"

#include <QSplitter>
#include <QTimer>

namespace brumelo {

/// A side pane beside a main view. The pane keeps its width when the window changes, as far as its limits
/// allow, and the width to which the user drags it is stored.
class PersistentSplitView : public QSplitter
{
    Q_OBJECT

public:
    QSize minimumSizeHint() const override { return {}; }

protected:
    struct Limits
    {
        int narrowest;
        int widest;
        /// Until the user has chosen a width, the pane shrinks to `compact` to leave the main view
        /// `comfortable` room.
        int compact;
        int comfortable;
    };

    PersistentSplitView(const Setting<double> &width, QWidget *first, QWidget *second, int paneIndex);

    /// For the pane, when it shares `room` with the main view.
    virtual Limits limits(int room) const = 0;

    void resizeEvent(QResizeEvent *event) override;

private:
    void saveWidth();

    Setting<double> m_setting;
    int m_paneIndex;
    std::optional<double> m_chosenWidth;
    QTimer m_pendingSave;
};

class PersistentFolderSplitView : public PersistentSplitView
{
    Q_OBJECT

public:
    PersistentFolderSplitView(const Setting<double> &sidebarWidth, QWidget *sidebar, QWidget *detail)
        : PersistentSplitView(sidebarWidth, sidebar, detail, 0)
    {
    }

protected:
    Limits limits(int room) const override;
};

class PersistentTrailingSplitView : public PersistentSplitView
{
    Q_OBJECT

public:
    PersistentTrailingSplitView(const Setting<double> &actionWidth, QWidget *content, QWidget *actions)
        : PersistentSplitView(actionWidth, content, actions, 1)
    {
    }

protected:
    Limits limits(int room) const override;
};

} // namespace brumelo
