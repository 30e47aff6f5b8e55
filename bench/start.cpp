// Layer: app
#include "app/window/ContentView.h"
#include "bench/support/Bench.h"
#include "widgets/look/Theme.h"

#include <QEventLoop>

#include <ctime>

namespace brumelo::bench {

namespace {

class PaintWatcher : public QObject
{
public:
    bool hasPainted = false;

    // Returning false lets the window handle the event as usual. The flag stays set once a paint
    // event has passed.
    bool eventFilter(QObject *, QEvent *event) override
    {
        hasPainted |= event->type() == QEvent::Paint;
        return false;
    }
};

// The clock counts processor time of the whole process, not elapsed time: 0.05 s used during 5 s
// of waiting gives 1 %.
double idleCpuPercent()
{
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    const std::clock_t before = std::clock();
    const double seconds = secondsOf([&] { loop.exec(); });
    return 100 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC / seconds;
}

} // namespace

void run()
{
    {
        // Its block ends before the timer starts, so creating the profile is not timed and this
        // model is gone before the next one is made.
        LibraryModel earlierRun;
        await(earlierRun.createProfile("Kinderzimmer"));
        await(earlierRun.scanFinished());
    }

    QElapsedTimer sinceStart;
    sinceStart.start();
    applyLook(Appearance::light);
    LibraryModel library;
    CardModel cards;
    AppModel app(library, cards);
    ContentView window(app);
    PaintWatcher watcher;
    // Installed before the window is shown, so that the first paint cannot slip past.
    window.installEventFilter(&watcher);
    window.show();
    runUntil([&] { return watcher.hasPainted; });
    report("start: time to the first painted window", static_cast<double>(sinceStart.elapsed()), "ms");

    runUntil([] { return !hasBackgroundWork(); });
    expectAtMost("start: CPU use while idle", idleCpuPercent(), 1, "%");
}

} // namespace brumelo::bench
