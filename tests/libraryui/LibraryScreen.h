#pragma once

#include "appmodel/AppModel.h"
#include "libraryui/LibraryView.h"
#include "libraryui/browser/SidebarList.h"
#include "libraryui/player/AudioPlayerModel.h"
#include "libraryui/tracks/TrackTable.h"
#include "libraryui/tracks/TrackTableModel.h"
#include "support/library/TestLibrary.h"
#include "support/widgets/Driving.h"

#include <QPushButton>
#include <QTest>

namespace brumelo::test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// The real library screen on real files, driven with the mouse and the keyboard.
class LibraryScreen : public testing::Test
{
protected:
    using enum TrackTableModel::Column;

    LibraryScreen() { show(view, {1110, 720}); }
    void TearDown() override { EXPECT_FALSE(app.showError()) << app.errorMessage()->toStdString(); }

    void idle() { waitUntilIdle(library); }
    QString takeError();

    TrackTable *table() const { return find<TrackTable>(&view); }
    SidebarList *sidebar() const { return find<SidebarList>(&view); }
    QPoint cellCenter(int row, int column) const;
    QStringList columnTexts(int column) const;
    QStringList sidebarTitles() const;

    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {});
    void clickRowButton(int row, TrackDelegate::RowButton button);
    void clickSidebar(const QString &title);

    /// Clicks into a cell and replaces its text, leaving the editor open.
    QLineEdit *typeInto(int row, int column, const QString &text);

    /// The menu of a button, and those that a right click opens.
    QMenu *menuOf(const QString &buttonTitle) const;
    QMenu *trackMenu(int row);
    QMenu *sidebarMenu(const QString &title);
    static QStringList entriesOf(QMenu *menu);

    /// Chooses an entry, which closes the menu, and waits for what that started.
    void choose(QMenu *menu, const QString &title);

    LibraryModel library;
    CardModel cards;
    AppModel app{library, cards};
    LibraryView view{app};

private:
    QPoint sidebarRowCenter(const QString &title) const;
};

} // namespace brumelo::test
