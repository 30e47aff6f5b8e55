// Layer: libraryui
// A full card, 99 folders of 255 tracks, should feel like a small one.

#include "appmodel/AppModel.h"
#include "audiofiles/ID3Tag.h"
#include "audiofiles/Images.h"
#include "bench/support/Bench.h"
#include "libraryui/LibraryView.h"
#include "libraryui/browser/SidebarList.h"
#include "libraryui/tracks/TrackTable.h"
#include "libraryui/tracks/TrackTableModel.h"
#include "platform/files/Files.h"
#include "widgets/look/Theme.h"

#include <QScrollBar>
#include <QTest>

namespace brumelo::bench {

namespace {

/// Each of its tracks has tags, and the first one a large cover.
void makeFullFolder(const Path &root, int number)
{
    const Path folder = root / numberedFolderName(number);
    const QByteArray frame = QByteArray("\xFF\xFB\x90").leftJustified(417, '\0');
    const Path first = test::makeFile(folder / trackFileName(0), frame.repeated(4));
    ID3Tag::writeMetadata({.title = "Die kleine Hexe hat Ärger",
                           .artist = "Otfried Preußler",
                           .album = "Hörspiel " + QString::number(number)},
                          first);
    // Copied after the tag is written but before the cover is embedded, so all tracks share the
    // tag and only the first carries the large image.
    for (std::size_t position = 1; position < maximumTrackCount; ++position)
        copyFile(first, folder / trackFileName(position), Flush::later);

    QImage cover(1200, 1200, QImage::Format_RGB32);
    // The hue runs from 3 for folder 1 to 297 for folder 99, within the valid range below 360, so
    // each folder of the card has a cover of its own.
    cover.fill(QColor::fromHsv(number * 3, 150, 220));
    ID3Tag::embedCover(encodeJPEG(cover, 90), "image/jpeg", first);
}

struct Window
{
    Window()
    {
        view.resize(1110, 720);
        view.show();
        finishWork();
    }

    /// Until all is painted, with the covers and durations that painting asks for.
    void finishWork()
    {
        // Painting can itself start background work. If the events handled after the wait leave
        // some running, the wait begins again, until a pass ends with none.
        do {
            runUntil(
                [this] { return !library.isLoading() && library.queue().isIdle() && !hasBackgroundWork(); });
            QCoreApplication::processEvents();
        } while (hasBackgroundWork());
    }

    void open(const Path &root)
    {
        library.openRoot(root);
        finishWork();
    }

    void showFolder(std::optional<int> number)
    {
        library.showFolder(number);
        finishWork();
    }

    double secondsToSwitch()
    {
        // Showing no folder is the untimed preparation, so each timed run really has to bring
        // folder 1 up. The time includes the work that finishWork waits for.
        return bestSecondsOf(20, [this] { showFolder(1); }, [this] { showFolder(std::nullopt); });
    }

    void scrollThrough(QAbstractItemView *list)
    {
        QScrollBar *bar = list->verticalScrollBar();
        // Events are handled after each step so that the list paints at every stop. With a maximum
        // of 1000 the stops are 0, 120 and so on up to 960.
        for (int position = 0; position <= bar->maximum(); position += 120) {
            bar->setValue(position);
            QCoreApplication::processEvents();
        }
        bar->setValue(0);
    }

    void editTag()
    {
        // Row 3 is the fourth track, so a folder with at least four must be on display.
        table->edit(table->model()->index(3, TrackTableModel::title));
        auto *editor = table->findChild<QLineEdit *>();
        QTest::keyClicks(editor, "Neu");
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits for the library's own list to hold the new title, not just for the editor to
        // close. There is no time limit.
        runUntil([this] { return library.visibleTracks()[3].title == "Neu"; });
    }

    void expectNoStall(const QString &activity, const std::function<void()> &action)
    {
        // The meter's ticks need the event loop, so an action that blocks it shows up as one late
        // tick. finishWork runs before the reading, so stalls while loading and painting the
        // result count as well.
        StallMeter meter;
        action();
        finishWork();
        expectAtMost("longest stall while " + activity, meter.longestMilliseconds(), 50, "ms");
    }

    // The order of these members matters: app takes the two models, view takes app, and the table
    // is looked up inside the finished view. They are destroyed in reverse.
    LibraryModel library;
    CardModel cards;
    AppModel app{library, cards};
    LibraryView view{app};
    TrackTable *table = view.findChild<TrackTable *>();
};

} // namespace

void run()
{
    const Path small = test::scratch("small");
    const Path full = test::scratch("full");
    makeFullFolder(small, 1);
    for (int number = 1; number <= maximumFolderNumber; ++number)
        makeFullFolder(full, number);

    applyLook(Appearance::light);
    Window window;
    window.open(small);
    // Measured in the same window before the full card is opened, as the yardstick for it: if this
    // takes 20 ms, a switch on the full card may take 30 ms.
    const double alone = window.secondsToSwitch();
    report("switching to the only folder", alone * 1000, "ms");

    window.expectNoStall("opening", [&] { window.open(full); });
    expectAtMost("switching to one of 99 folders", window.secondsToSwitch() / alone, 1.5, "× that");
    window.expectNoStall("switching", [&] {
        // Counting down ends on folder 1, which the scrolling, editing and reordering below then
        // work on.
        for (int number = maximumFolderNumber; number >= 1; --number)
            window.showFolder(number);
    });
    window.expectNoStall("scrolling", [&] {
        window.scrollThrough(window.view.findChild<SidebarList *>());
        window.scrollThrough(window.table);
    });
    window.expectNoStall("editing a tag", [&] { window.editTag(); });
    // Moves the first of 255 tracks to the last place, so every position in the folder changes.
    window.expectNoStall("reordering", [&] { await(window.library.moveTrack(0, 254)); });
    // Nothing in this benchmark resets the peak, so it covers the whole process, including the
    // making of the test files.
    expectAtMost("peak memory", peakMegabytes(), 250, "MB");
}

} // namespace brumelo::bench
