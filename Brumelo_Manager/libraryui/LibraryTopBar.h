#pragma once

#include "libraryui/LibraryContext.h"

#include <QWidget>

class QBoxLayout;
class QMenu;
class QPushButton;

namespace brumelo {

class Label;

/// The title with the toolbar beside it; in a narrower window below it, and at last folded into a menu.
class LibraryTopBar : public QWidget
{
    Q_OBJECT

public:
    explicit LibraryTopBar(const LibraryContext &context);

    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillProfileMenu(QMenu *menu);
    void fillActionsMenu(QMenu *menu);
    Task<> chooseCardVolume();
    void refresh();
    void arrange();

    LibraryContext m_context;

    Label *m_subtitle;
    Label *m_size;
    QWidget *m_titleBlock;
    QPushButton *m_profiles;
    QPushButton *m_sync;
    QPushButton *m_editor;
    QPushButton *m_openCard;
    QWidget *m_buttons;
    QPushButton *m_actions;
    QBoxLayout *m_layout;
};

} // namespace brumelo
