/*
 * Drives single controls, a long form, prompts, file panels and a sheet the way a user would, and
 * checks what they show and report. For steppers and pickers, values are set by code as well as by
 * simulated clicks, and signal spies count which changes are announced. Prompts and file panels
 * return a pending result, so a test first answers, rejects or destroys their window and then
 * awaits the outcome.
 */
#include "support/platform/Sandbox.h"
#include "support/widgets/Driving.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/controls/Pickers.h"
#include "widgets/controls/Progress.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolTip>

#include <fnmatch.h>

namespace brumelo::test {
namespace {

TEST(Stepper, HoldsAValueOutsideItsRangeAndStepsBackInside)
{
    Stepper stepper(1, 128);
    const QSignalSpy stepped(&stepper, &Stepper::stepped);
    stepper.setValue(200);
    // Stepping up from 200 would only lead further from the maximum of 128, so the value stays as
    // it is and no signal is sent.
    stepper.stepBy(1);
    EXPECT_EQ(stepper.value(), 200);
    EXPECT_EQ(stepped.count(), 0);
    // One step down lands on 128, the nearest value in range, and not on 199.
    click(&stepper, "Verringern");
    EXPECT_EQ(stepper.value(), 128);
    EXPECT_EQ(stepped.count(), 1);
}

TEST(Pickers, TellOnlyWhatTheUserChose)
{
    Picker picker("Ordner", {{"Eins", 1}, {"Zwei", 2}});
    const QSignalSpy picked(&picker, &Picker::picked);
    // No choice has the value 9, so nothing is selected, and a value set by code does not count as
    // picked.
    picker.setValue(9);
    EXPECT_EQ(picker.currentIndex(), -1);
    pick(&picker, "Zwei");
    // The new list moves "Zwei" from index 1 to index 2. The selection has to follow the value 2
    // and not the index, and replacing the choices must not send a second signal.
    picker.setChoices({{"Null", 0}, {"Eins", 1}, {"Zwei", 2}});
    EXPECT_EQ(picker.value(), 2);
    EXPECT_EQ(picked.count(), 1);

    SegmentedPicker segments("Bereich", {"SD-Karte", "Archiv"});
    const QSignalSpy switched(&segments, &SegmentedPicker::picked);
    segments.setCurrentIndex(1);
    // "Archiv" is already current, so this click chooses nothing new. Only the next one, back to
    // "SD-Karte", is counted.
    click(&segments, "Archiv");
    click(&segments, "SD-Karte");
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(segments.currentIndex(), 0);
}

TEST(Form, LongTextsNeverWidenIt)
{
    // 32 characters repeated 12 times give 384, far more than fits on one line of the 800 pixel
    // wide window.
    const QString longName = QString("Die Abenteuer des kleinen Bären ").repeated(12);
    const std::unique_ptr<QScrollArea> screen(form({
        formSection(
            "Profil",
            {
                formRow("Name", textField("Name", "Kinderzimmer")),
                formRow("Ordner", new Picker("Ordner", {{longName, 1}})),
                formRow("Bereich", new SegmentedPicker("Bereich", {"SD-Karte", "Archiv"})),
                formRow("Bitrate", new QSlider(Qt::Horizontal)),
                label(longName)->elided(),
                pathLabel("/media/" + QString("Hörspiele/").repeated(30)),
                new SymbolLabel("exclamationmark.triangle.fill", longName, TextStyle::caption, Tone::warning),
                row({toggle("Prüfen"), button("Suchen & laden", "magnifyingglass"),
                     prominent(button("Sichern")), destructive(button("Löschen", "trash")),
                     menuButton("Aktionen", "ellipsis", new QMenu), symbolButton("plus", "Neu"), stretch()}),
                new Stepper(1, 9),
                new ProgressRow(longName),
            }),
        new EmptyState("Keine Laufwerke gefunden", "externaldrive", longName),
    }));
    show(*screen, {800, 760});
    snapshot(screen.get(), "form");
    // Content wider than the viewport would have to be scrolled sideways, so equal widths show
    // that no row has forced the form open.
    EXPECT_EQ(screen->widget()->width(), screen->viewport()->width());
}

TEST(Label, ShowsWhatItCutsOffInItsTip)
{
    const QString longText = QString("003.mp3: Die Audiodatei konnte nicht gelesen werden. · ").repeated(12);
    QWidget window;
    // The first two labels have to cut their text, one after two lines and one after a single
    // line. "Fertig." fits, so it must offer no tip.
    auto *capped = caption(longText)->wrapping(2);
    auto *elided = label(longText)->elided();
    auto *whole = caption("Fertig.")->wrapping(2);
    window.setLayout(column({capped, elided, whole, stretch()}));
    show(window, {400, 300});

    for (const auto &[shown, tip] : {std::pair{capped, longText}, {elided, longText}, {whole, QString()}}) {
        // Sending the help event directly asks for the tip without waiting for the mouse to hover.
        QHelpEvent help(QEvent::ToolTip, {4, 4}, shown->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(shown, &help);
        EXPECT_EQ(QToolTip::text(), tip);
        QToolTip::hideText();
        // Qt hides a tip with a delay. Without this wait the next label could be judged by the
        // text of the one before.
        ASSERT_TRUE(waitUntil([] { return QToolTip::text().isEmpty(); }));
    }
}

TEST(Prompts, ReturnNeverConfirmsWhatDestroys)
{
    QWidget window;
    show(window);
    const PromptChoice erase{.title = "Löschen", .isDestructive = true};

    auto byReturn = confirm(&window, "SD-Karte löschen?", "Alle Daten auf „BRUMELO“ werden gelöscht.", erase);
    snapshot(waitForSheet<PromptSheet>(), "prompt");
    // Return must still end the prompt, but with the answer false. If it were ignored, the result
    // awaited below would stay open.
    QTest::keyClick(waitForSheet<PromptSheet>(), Qt::Key_Return);
    EXPECT_FALSE(await(std::move(byReturn)));

    auto byClick = confirm(&window, "SD-Karte löschen?", {}, erase);
    answerPrompt("Löschen");
    EXPECT_TRUE(await(std::move(byClick)));
}

TEST(Prompts, EndWithTheirWindow)
{
    auto window = std::make_unique<QWidget>();
    auto question = ask(window.get(), {.title = "Fortfahren?"});
    auto panel = choosePaths(window.get(), {.mode = FilePanel::openFolder});
    // Both the question and the file panel are still unanswered here. Losing their window has to
    // end each with Cancelled, so that code awaiting them does not wait forever.
    window.reset();
    EXPECT_THROW(await(std::move(question)), Cancelled);
    EXPECT_THROW(await(std::move(panel)), Cancelled);
}

/// The desktop's own panels take the patterns in the last parentheses and match them as written.
bool desktopPanelShows(const QFileDialog *dialog, const QString &name)
{
    // For "Bilder (*.jpg *.png)" the part after the last parenthesis is "*.jpg *.png)". Dropping
    // the final character and splitting at spaces leaves "*.jpg" and "*.png".
    const QString filter = dialog->nameFilters().value(0);
    const QStringList patterns =
        filter.sliced(filter.lastIndexOf('(') + 1).chopped(1).split(' ', Qt::SkipEmptyParts);
    return std::ranges::any_of(patterns, [&](const QString &pattern) {
        // Without flags fnmatch respects case, so "*.jpg" alone would miss "Cover.JPG". The
        // dialog's patterns must cover both cases themselves.
        return fnmatch(pattern.toUtf8().constData(), name.toUtf8().constData(), 0) == 0;
    });
}

QStringList listedFiles(const QFileDialog *dialog)
{
    // The model fills a folder in the background, so an early call can return too few names and
    // callers have to poll.
    const auto *model = dialog->findChild<QFileSystemModel *>();
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row)
        names << model->index(row, 0, folder).data().toString();
    // This order puts capitals before small letters, which is why the expected lists have "B.MP3"
    // ahead of "a.mp3".
    names.sort();
    return names;
}

TEST(FilePanels, ShowFilesWhateverTheCaseOfTheirEnding)
{
    // "e.mp3.part" holds an audio ending in the middle of its name and must stay hidden, just as
    // "notes.txt" must.
    const QStringList files{"a.mp3",     "B.MP3",    "c.Mp3",     "d.WAV",
                            "Cover.JPG", "Back.Png", "notes.txt", "e.mp3.part"};
    const struct
    {
        QString filter;
        QStringList shown;
    } cases[] = {
        {"Audiodateien (*.mp3 *.wav)", {"B.MP3", "a.mp3", "c.Mp3", "d.WAV"}},
        {"Bilder (*.jpg *.png)", {"Back.Png", "Cover.JPG"}},
    };
    const Path folder = scratch("Stick");
    for (const QString &file : files)
        makeFile(folder / file);
    QWidget window;
    for (const auto &[filter, shown] : cases) {
        auto chosen = choosePaths(&window, {.mode = FilePanel::openFiles, .filter = filter});
        auto *dialog = find<QFileDialog>(&window);
        for (const QString &file : files)
            EXPECT_EQ(desktopPanelShows(dialog, file), shown.contains(file))
                << (filter + " " + file).toStdString();

        dialog->setDirectory(toText(folder));
        EXPECT_TRUE(waitUntil([&] { return listedFiles(dialog) == shown; }))
            << listedFiles(dialog).join(' ').toStdString();
        // The user still reads the short filter as it was passed in, whatever patterns the dialog
        // matches with.
        EXPECT_EQ(find<QComboBox>(dialog, "fileTypeCombo")->currentText(), filter);
        // Rejecting the panel gives an empty list, unlike the loss of its window, which throws
        // Cancelled.
        dialog->reject();
        EXPECT_TRUE(await(std::move(chosen)).empty());
        settle();
    }
}

TEST(Sheet, StaysOpenWhileItIsNotDismissible)
{
    QWidget window;
    // The pointer turns null once the sheet is deleted, which is how the last line sees that
    // accepting it also destroys it.
    const QPointer sheet = new Sheet("Einrichtung", &window);
    sheet->present();
    sheet->setDismissible(false);
    // Escape and close are both refused while the sheet is not dismissible, but accept still ends
    // it.
    QTest::keyClick(sheet, Qt::Key_Escape);
    sheet->close();
    EXPECT_TRUE(sheet->isVisible());
    sheet->accept();
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
}

} // namespace
} // namespace brumelo::test
