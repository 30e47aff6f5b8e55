/*
 * Uses each command of the library screen three times in quick succession and checks that it takes
 * effect once. A table pairs every command with the way to its place on the screen, the action
 * itself and the expected contents. The loop opens a fresh profile for each entry and holds the
 * library's queue, so that the later uses fall into the time when the first is waiting or has run
 * without its rescan. The helpers of the fixture pass over what is missing or inactive, because a
 * use that is not taken is a valid outcome here.
 */
#include "LibraryScreen.h"
#include "base/Text.h"

namespace brumelo::test {
namespace {

/// A command of the library screen, reached as a user reaches it.
struct RepeatedCommand
{
    const char *name;
    // Brings up the folder or archive, and selects a track where the command needs a selection. It
    // runs once, before the queue is held.
    std::function<void()> show;
    /// One click, menu choice or answer; what is inactive or gone does not take it.
    std::function<void()> use;
    // The lines of contents() after the command has taken effect exactly once.
    QStringList expected;
};

class Repeats : public LibraryScreen
{
protected:
    // Needs no test for an inactive button, as a disabled Qt widget ignores the mouse.
    void useButton(const QString &title)
    {
        if (QAbstractButton *button = findButton(&view, title))
            QTest::mouseClick(button, Qt::LeftButton);
    }

    // An inactive button is passed over before its menu is looked up, since the entry is triggered
    // on the menu and not through the button.
    void usePanelMenu(const QString &title, const QString &entry)
    {
        if (QAbstractButton *button = findButton(&view, title); button && button->isEnabled())
            chooseActive(menuOf(title), entry);
    }

    // Sends a real context menu event to the cell and then works on the popup that opens, if one
    // does. The row may have gone since the last use, hence the test at the start.
    void useTrackMenu(int row, const QString &entry)
    {
        if (row >= table()->model()->rowCount())
            return;
        const QPoint position = cellCenter(row, number);
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                table()->viewport()->mapToGlobal(position));
        QApplication::sendEvent(table()->viewport(), &event);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            chooseActive(menu, entry);
    }

    void useSidebarMenu(const QString &title, const QString &entry)
    {
        // After "Ordner löschen" the title can be missing from the sidebar, and then there is no
        // menu to ask for.
        if (sidebarTitles().contains(title))
            chooseActive(sidebarMenu(title), entry);
    }

    void confirmArchiving()
    {
        // A use that was not taken brings up no prompt, so there may be nothing to answer.
        if (openSheet<PromptSheet>())
            answerPrompt("Ordner ins Archiv verschieben");
    }

    void showFolder(const QString &title)
    {
        click(&view, "SD-Karte");
        clickSidebar(title);
    }

    void showArchive(const QString &title)
    {
        click(&view, "Archiv");
        clickSidebar(title);
    }

    /// Each folder and collection with the titles that its files hold.
    QStringList contents() const
    {
        // Titles of folders are read from the files on disk, those of the archive come from the
        // library. An empty folder keeps its line, as in "01: ", while an archive without loose
        // tracks has none.
        QStringList lines;
        for (const MusicFolder &folder : library.folders())
            lines << numberedFolderName(folder.number) + ": " + titlesIn(folder.url).join(", ");
        if (!library.unassignedTracks().empty())
            lines << "Archiv: " + titlesOf(library.unassignedTracks()).join(", ");
        for (const UnassignedMusicFolder &collection : library.unassignedFolders())
            lines << collection.displayName() + ": " + titlesOf(collection.tracks).join(", ");
        return lines;
    }

private:
    /// Chooses the entry as a click does, which an inactive entry or submenu does not take.
    static void chooseActive(QMenu *menu, const QString &title)
    {
        if (QAction *entry = activeEntry(menu, title))
            entry->trigger();
        // Closed even if nothing was chosen, or the popup would still be the active one at the
        // next use.
        menu->close();
    }

    // Searches the submenus in depth. An inactive submenu is skipped with all it contains, so its
    // entries are not found even if they are active themselves.
    static QAction *activeEntry(QMenu *menu, const QString &title)
    {
        // The submenus are never opened on screen, so the signal is sent by hand for whatever
        // prepares a menu just before it is shown.
        emit menu->aboutToShow();
        for (QAction *entry : menu->actions()) {
            if (!entry->isVisible() || !entry->isEnabled())
                continue;
            if (entry->text() == title)
                return entry;
            if (QAction *inner = entry->menu() ? activeEntry(entry->menu(), title) : nullptr)
                return inner;
        }
        return nullptr;
    }
};

// The lists that a command takes are those shown when it is called. Until the rescan after it, a
// second one would take the same lists and find its tracks renumbered or gone. A new folder is taken
// as the one the second click asks for.
TEST_F(Repeats, ActOnceWhileTheFirstUseIsUnderWay)
{
    const auto showFirst = [this] { showFolder("Ordner 01"); };
    const auto selectSecond = [this, showFirst] {
        showFirst();
        clickCell(1, number);
    };
    const auto showLoose = [this] { showArchive("Titel · 2"); };
    // Row 0 of the loose tracks is "Lose", the one that the assignment is expected to move.
    const auto selectLoose = [this, showLoose] {
        showLoose();
        clickCell(0, number);
    };
    const QStringList untouched{"01: Eins, Zwei, Drei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"};
    // Archiving empties folder 01 but leaves it in place, and its tracks reappear as a collection
    // under the folder's name.
    const QStringList archived{"01: ", "02: Vier", "Archiv: Lose, Frei", "Ordner 01: Eins, Zwei, Drei",
                               "Tiere: Muh"};
    // Each expected list differs from what a repeated command would leave: "Ordner anlegen"
    // carried out twice, for example, would add a line for folder 04 besides "03: ".
    const RepeatedCommand commands[] = {
        {"Löschen",
         selectSecond,
         [this] { useButton("Löschen"); },
         {"01: Eins, Drei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Nach oben",
         selectSecond,
         [this] { useButton("Nach oben"); },
         {"01: Zwei, Eins, Drei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Nach unten",
         selectSecond,
         [this] { useButton("Nach unten"); },
         {"01: Eins, Drei, Zwei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Datei archivieren",
         selectSecond,
         [this] { useButton("Datei archivieren"); },
         {"01: Eins, Drei", "02: Vier", "Archiv: Lose, Zwei, Frei", "Tiere: Muh"}},
        {"Ordner zuweisen…",
         selectLoose,
         [this] { usePanelMenu("Ordner zuweisen…", "Ordner 02 · Ordner 02"); },
         {"01: Eins, Zwei, Drei", "02: Vier, Lose", "Archiv: Frei", "Tiere: Muh"}},
        {"Ganze Sammlung einem Ordner zuweisen…",
         [this] { showArchive("Tiere"); },
         [this] { usePanelMenu("Ganze Sammlung einem Ordner zuweisen…", "02 · Ordner 02"); },
         {"01: Eins, Zwei, Drei", "02: Vier, Muh", "Archiv: Lose, Frei"}},
        {"Ordner archivieren", showFirst,
         [this] {
             // One use is the click together with the answer to its prompt, because nothing is
             // moved before the answer.
             useButton("Ordner archivieren");
             confirmArchiving();
         },
         archived},
        {"Track löschen",
         showFirst,
         [this] { useTrackMenu(1, "Track löschen"); },
         {"01: Eins, Drei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Nach oben im Menü",
         showFirst,
         [this] { useTrackMenu(1, "Nach oben"); },
         {"01: Zwei, Eins, Drei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Nach unten im Menü",
         showFirst,
         [this] { useTrackMenu(1, "Nach unten"); },
         {"01: Eins, Drei, Zwei", "02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Datei archivieren im Menü",
         showFirst,
         [this] { useTrackMenu(1, "Datei archivieren"); },
         {"01: Eins, Drei", "02: Vier", "Archiv: Lose, Zwei, Frei", "Tiere: Muh"}},
        {"Ordner zuweisen im Menü",
         showLoose,
         [this] { useTrackMenu(0, "02 · Ordner 02"); },
         {"01: Eins, Zwei, Drei", "02: Vier, Lose", "Archiv: Frei", "Tiere: Muh"}},
        {"Ordner löschen",
         showFirst,
         [this] { useSidebarMenu("Ordner 01", "Ordner löschen"); },
         {"02: Vier", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Ordner anlegen",
         showFirst,
         [this] { useButton("Ordner anlegen"); },
         {"01: Eins, Zwei, Drei", "02: Vier", "03: ", "Archiv: Lose, Frei", "Tiere: Muh"}},
        {"Ordner samt Namen ins Archiv verschieben…", showFirst,
         [this] {
             useSidebarMenu("Ordner 01", "Ordner samt Namen ins Archiv verschieben…");
             confirmArchiving();
         },
         archived},
    };

    int profiles = 0;
    for (const RepeatedCommand &command : commands) {
        SCOPED_TRACE(command.name);
        // The running number gives each command its own profile, so the changes of one do not
        // reach the next.
        openProfile(library, {{1, {"Eins", "Zwei", "Drei"}}, {2, {"Vier"}}}, formatted("Box %1", ++profiles));
        makeTracks(library.writableArchiveURL(), {"Lose", "Frei"});
        makeTracks(library.writableArchiveURL() / "12 — Tiere", {"Muh"});
        // The archive files were written past the library, which learns of them only through this
        // rescan.
        rescan(library);
        // Without the same start for each command the expected lists would mean nothing, so the
        // test stops here if it differs.
        ASSERT_EQ(contents(), untouched);
        command.show();

        // The first use waits for its turn, and the second comes at once.
        SerialQueue::Turn earlier = await(library.queue().enter());
        command.use();
        command.use();
        // Then one more after the first has run, while its rescan still waits.
        Task<SerialQueue::Turn> afterFirst = library.queue().enter();
        // Lets the command run. The turn in afterFirst was requested behind the command but ahead
        // of its rescan, so it falls between the two.
        earlier.reset();
        SerialQueue::Turn beforeRescan = await(std::move(afterFirst));
        // The files have changed by now, but the screen still shows the old lists. This is where a
        // repeated command would hit renumbered or missing tracks.
        command.use();
        beforeRescan.reset();

        // The additional uses must also stay silent, not fail with a message.
        EXPECT_EQ(takeError(), "(no error)");
        EXPECT_EQ(contents(), command.expected);
    }
}

} // namespace
} // namespace brumelo::test
