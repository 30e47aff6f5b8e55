/*
 * Presses, drags and releases the mouse on a WaveformView and compares the signals it sends, in
 * order, as one text. A second test covers the long and the short way of writing a time.
 */
#include "editor/views/WaveformView.h"

#include "editor/views/TimeText.h"
#include "support/widgets/Driving.h"

#include <QTest>

namespace brumelo::test {
namespace {

TEST(WaveformView, APressChoosesWhatTheDragDoes)
{
    WaveformView view;
    // At 1000 pixels for a duration of 100, ten pixels are one second.
    show(view, {1000, 80});
    QStringList requests;
    const auto record = [&](auto signal, const QString &name) {
        QObject::connect(&view, signal, [&, name](double time) { requests << name + QString::number(time); });
    };
    record(&WaveformView::seekRequested, "seek ");
    record(&WaveformView::cutRequested, "cut ");
    record(&WaveformView::trimStartRequested, "start ");
    record(&WaveformView::trimEndRequested, "end ");

    // A seek is sent once, for where the drag ends, and a cut once, for the press. A press within
    // ten pixels of an edge trims it, even with the cut tool on, and times are held to 0-100.
    // Where both edges lie at 20, a press to their right takes the start.
    const struct
    {
        double end;
        bool isCutting;
        int from;
        int to;
        QString expected;
    } cases[] = {
        {80, false, 400, 500, "seek 50"},
        {80, true, 230, 500, "cut 23"},
        {80, true, 210, -50, "start 21, start 0"},
        {80, false, 790, 1200, "end 79, end 100"},
        {20, false, 210, 215, "start 21, start 21.5"},
    };
    for (const auto &[end, isCutting, from, to, expected] : cases) {
        requests.clear();
        view.setContent({.start = 20, .end = end, .duration = 100, .isCutToolEnabled = isCutting});
        QTest::mousePress(&view, Qt::LeftButton, {}, {from, 40});
        QTest::mouseMove(&view, {to, 40});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {to, 40});
        EXPECT_EQ(requests.join(", "), expected);
    }
}

TEST(TimeText, RoundsAndCarries)
{
    // Rounding to milliseconds comes before the split into fields, so 59.9996 carries into the
    // minute. Hours run on past 24.
    for (const auto &[seconds, text] : {std::pair{75.5, "01:15.500"},
                                        {59.9996, "01:00.000"},
                                        {3725.25, "01:02:05.250"},
                                        {90000, "25:00:00.000"},
                                        {-3, "00:00.000"}})
        EXPECT_EQ(editorTimeText(seconds), text);
    // The short form drops the fraction and has no hours: 3725 is 62 * 60 + 5.
    EXPECT_EQ(shortTimeText(3725.9), "62:05");
    EXPECT_EQ(shortTimeText(INFINITY), "00:00");
}

} // namespace
} // namespace brumelo::test
