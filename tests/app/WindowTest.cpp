/*
 * Drives the main window through its sections and checks what it shows, what the keyboard reaches
 * and when it closes. Most tests start a RunningApp, open a card or a profile, act through
 * captions or object names and then wait, because library work finishes in the background. Several
 * measure against the smallest window size of 980 by 640. Where work is pending, the first close
 * is expected to be refused and the window to vanish later by itself, unless an error comes in
 * between.
 */
#include "app/window/MountedVolumesPopover.h"
#include "app/window/VolumeStatus.h"
#include "audiofiles/AudioQuality.h"
#include "cards/CardRoute.h"
#include "editor/views/ProjectNamePrompt.h"
#include "editor/views/RegionCard.h"
#include "library/profiles/StorageLocations.h"
#include "libraryui/profiles/StorageMigrationAssistantView.h"
#include "platform/files/Files.h"
#include "support/app/RunningApp.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/cards/SimulatedBox.h"
#include "support/editor/Tones.h"
#include "support/platform/SimulatedVolumes.h"
#include "widgets/controls/Label.h"

#include <QAccessible>
#include <QScrollArea>
#include <QSemaphore>
#include <QSlider>
#include <QTableView>
#include <QTest>

namespace brumelo::test {
namespace {

class Window : public testing::Test
{
protected:
    // Runs before each test body of the fixture, so no onboarding sheet lies over the window.
    Window() { Setting<bool>{"onboarding.completed.v1"}.set(true); }
};

// Needs no window: a list of volumes goes in, and title, detail and tint come out.
TEST(VolumeStatus, SumsUpTheMountedVolumes)
{
    using brumelo::Tone;
    using enum BrumeloVolumeMatch;
    // Volumes are removable unless a case says otherwise, because a fixed drive that cannot be
    // read is not worth a message.
    const auto volume = [](BrumeloVolumeMatch match, bool isRemovable = true) {
        return BrumeloMountedVolume{.name = "KARTE", .match = match, .isRemovable = isRemovable};
    };
    auto measured = volume(likely, false);
    // 31.9 GB in total less 12 GB available gives the 19.9 GB shown as used, with a GB of
    // 1,000,000,000 bytes.
    measured.totalCapacity = 31'900'000'000;
    measured.availableCapacity = 12'000'000'000;

    // The cases fix an order of importance. A removable drive that cannot be read outranks one
    // that is merely not recognised, and a likely card outranks both. A possible card alone is a
    // warning, and next to a likely one it is counted too, which makes two cards and again a
    // warning.
    const struct
    {
        std::vector<BrumeloMountedVolume> volumes;
        QString title;
        QString detail;
        Tone tint;
    } cases[] = {
        {{volume(unreadable, false)}, "Keine Brumelo-SD erkannt", "", Tone::secondary},
        {{volume(notRecognized)},
         "Laufwerk vorhanden · Brumelo nicht erkannt",
         "Laufwerksdetails anzeigen",
         Tone::secondary},
        {{volume(notRecognized), volume(unreadable)},
         "Wechsellaufwerk nicht lesbar",
         "Laufwerksdetails anzeigen",
         Tone::warning},
        {{measured, volume(unreadable)},
         "Brumelo-SD erkannt",
         "KARTE · 31,9 GB gesamt · 19,9 GB belegt · 12 GB frei",
         Tone::success},
        {{volume(possible)}, "Mögliche Brumelo-SD", "KARTE", Tone::warning},
        {{volume(likely), volume(possible)},
         "2 Brumelo-SD-Karten erkannt",
         "Laufwerksdetails anzeigen",
         Tone::warning},
    };
    for (const auto &expected : cases) {
        const auto status = VolumeStatus::of(expected.volumes, false);
        EXPECT_EQ(std::tie(status.title, status.detail, status.tint),
                  std::tie(expected.title, expected.detail, expected.tint));
    }
}

TEST_F(Window, FollowsCardsAndShowsEverySectionAtItsSmallestSize)
{
    RunningApp running;
    EXPECT_TRUE(waitForText(&running.window, "Kein Arbeitsort ausgewählt"));
    snapshot(&running.window, "window-empty");

    openCard(running.library,
             {{1, {"Der Mond ist aufgegangen", "Alle Vögel sind schon da"}}, {2, {"Kapitel 1"}}});
    EXPECT_TRUE(waitForText(&running.window, "Direkt auf Brumelo-SD · BRUMELO"));
    // This is an object name; the text of that control changes with the volumes.
    click(&running.window, "volumeStatus");
    auto *popover = waitForSheet<MountedVolumesPopover>();
    EXPECT_THAT(shownText(popover), HasText("Brumelo-Kartenstruktur erkannt"));
    snapshot(popover, "window-volumes");
    popover->close();

    // The card section comes last, so the loop has to come back from the others to a section with
    // an open card.
    for (const QString section : {"NFC-Karten", "Brumelo", "Einstellungen", "SD-Karte"}) {
        click(&running.window, section);
        settle();
        snapshot(&running.window, "window-" + section);
        // A section that needed more room than this would push the window beyond its smallest
        // size.
        EXPECT_LE(running.window.minimumSizeHint().width(), 980) << section.toStdString();
        EXPECT_LE(running.window.minimumSizeHint().height(), 640) << section.toStdString();
    }
}

TEST_F(Window, SaysInTheStatusLineWhatCameBackAfterACrashAndWhatWasDamaged)
{
    RunningApp running;
    const Path card = makeCard({{1, {"Kapitel 1", "Kapitel 2"}}});
    // A working folder of an interrupted renumbering inside folder 01, which opening the card has
    // to clear up.
    const Path staging = card / "01/.brumelo-renumber-0C6D7E3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    makeTaggedMP3(staging / "001.mp3", {.title = "Kapitel 3"});
    // An empty file holds no audio, so it is kept under a name that says so, while its neighbour
    // 001.mp3 returns as a normal track.
    makeFile(staging / "002.mp3", "");

    running.library.openRoot(card);
    waitUntilIdle(running.library);

    const QString status =
        "1 Track aus einem unterbrochenen Vorgang nach „Ordner 01“ zurückgeholt. 1 beschädigter Track "
        "liegt als „002 (beschädigt).mp3“ in „Ordner 01“.";
    EXPECT_EQ(running.app.status(), status);
    EXPECT_TRUE(waitForText(&running.window, status));
    snapshot(&running.window, "window-recovered");

    // At the smallest size the whole report is shown, on a second line where it needs one.
    const auto isShownWhole = [&](const QString &text) {
        running.app.setStatus(text);
        const auto *line = find<Label>(&running.window, "status");
        return waitUntil([&] {
            // Three things make the text whole: the label holds it uncut, the height it needs at
            // its current width fits, and its right edge lies inside the window. The last one
            // would fail if the label grew wider instead of wrapping.
            return line->QLabel::text() == text && line->heightForWidth(line->width()) <= line->height()
                   && line->geometry().right() < running.window.width();
        });
    };
    // The window has this size without being resized, so the checks that follow measure the
    // tightest case.
    EXPECT_EQ(running.window.size(), QSize(980, 640));
    EXPECT_TRUE(isShownWhole(status));
    EXPECT_TRUE(
        isShownWhole("3 Tracks aus einem unterbrochenen Vorgang zurückgeholt: 1 nach „Hörspiele für "
                     "Kinder“, 2 nach „Gute-Nacht-Lieder“. 2 beschädigte Tracks liegen mit "
                     "„(beschädigt)“ im Namen: 1 in „Hörspiele für Kinder“, 1 in „Gute-Nacht-Lieder“."));
    snapshot(&running.window, "window-recovered-long");
    EXPECT_TRUE(isShownWhole(
        "Abgebrochene Umzüge haben 2 Kopien hinterlassen, in „/media/parent/SICHERUNG für die Familie“ · "
        "„/home/parent/Musik/Brumelo Manager Profiles“. Sie bleiben erhalten, bis die Daten am bisherigen "
        "Ort wieder vollständig erreichbar sind."));
    snapshot(&running.window, "window-move-copy-kept");
}

/// The controls that Tab reaches from the window's start, once round.
std::vector<QWidget *> tabChain(QWidget *window)
{
    // Without an active window no widget has the focus, and the first Tab would have no defined
    // start.
    window->activateWindow();
    window->setFocus(Qt::TabFocusReason);
    settle();
    std::vector<QWidget *> chain;
    for (QWidget *next = nullptr;;) {
        // The key goes to whichever control has the focus, or to the window itself while there is
        // none.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        next = QApplication::focusWidget();
        // The round ends when the focus is lost, returns to the window or reaches a control seen
        // before. The count stops a chain that would otherwise go on without repeating.
        if (!next || next == window || std::ranges::count(chain, next) || chain.size() > 200)
            return chain;
        chain.push_back(next);
    }
}

// Asks the accessibility interface for the name a screen reader gets, which may come from a
// widget's text and not only from its accessibleName property.
QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Tells what a pop-up chooses. A label tied to it wins, and the loop returns with the first one;
// without a label its description is used.
QString purposeOf(QWidget *picker)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(picker);
    for (const auto &[label, relation] : accessible->relations(QAccessible::Label))
        return label->text(QAccessible::Name);
    return accessible->text(QAccessible::Description);
}

void expectNamed(const std::vector<QWidget *> &chain, const QString &screen)
{
    // A chain that is empty or very short would pass the loop below without having checked much.
    EXPECT_GT(chain.size(), 3u) << screen.toStdString();
    for (QWidget *widget : chain) {
        const QString name = accessibleName(widget);
        // A missing name alone would not say which control failed, so class and object name go
        // along.
        const auto where =
            (screen + ": " + widget->metaObject()->className() + " " + widget->objectName() + " " + name)
                .toStdString();
        EXPECT_FALSE(name.trimmed().isEmpty()) << where;
        // A pop-up's name is what it shows; what it chooses comes from its label or its description.
        if (qobject_cast<QComboBox *>(widget) && !widget->accessibleName().isEmpty())
            EXPECT_EQ(purposeOf(widget), widget->accessibleName()) << where;
    }
}

TEST_F(Window, NamesEveryControlThatTabReachesInEachSection)
{
    RunningApp running;
    openProfile(running.library, {{1, {"Der <b>Mond</b> & die Sterne", "Zwei"}}, {2, {"Kapitel 1"}}});
    for (const QString section : {"NFC-Karten", "Brumelo", "Einstellungen", "SD-Karte"}) {
        click(&running.window, section);
        settle();
        expectNamed(tabChain(&running.window), section);
    }

    // The loop has ended in the card section, so this chain holds its folders, tracks and player
    // bar.
    const std::vector<QWidget *> library = tabChain(&running.window);
    const auto tracks =
        std::ranges::find_if(library, [](QWidget *widget) { return qobject_cast<QTableView *>(widget); });
    const auto play = std::ranges::find(library, find<QWidget>(&running.window, "play"));
    // The player bar lies below the folders and tracks, so Tab reaches it after them.
    EXPECT_LT(tracks - library.begin(), play - library.begin());

    click(&running.window, "Audioeditor");
    expectNamed(tabChain(&running.window), "Audioeditor");
    click(&running.window, "Neues Projekt…");
    click(waitForSheet<ProjectNamePrompt>(), "Speichern");
    // Opening the project moves the focus by itself, perhaps not at once.
    ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget(); }));
    // A screen reader says where an opened project puts the focus.
    EXPECT_EQ(accessibleName(QApplication::focusWidget()), "Projektname");
    expectNamed(tabChain(&running.window), "Projekt");
}

TEST_F(Window, HasRoomForAWholeRegionOfTheEditorAtItsSmallestSize)
{
    RunningApp running;
    openProfile(running.library, {{1, {"Eins"}}});
    ScriptedFileChooser chooser;
    // Both files are queued before the button that asks for them is clicked.
    chooser.answerWith(
        {makeTones(scratch("Der Mond.wav"), {300, 500}), makeTones(scratch("Sonne.wav"), {700})});
    click(&running.window, "Audioeditor");
    snapshot(&running.window, "window-editor-start");
    click(&running.window, "Audiodateien hinzufügen…");
    click(waitForSheet<ProjectNamePrompt>(), "Speichern");
    click(&running.window, "Schneiden");
    click(&running.window, "Exportieren…");
    // The export has to be finished before the picture is taken and the cards are measured.
    EXPECT_TRUE(waitForText(&running.window, "2 MP3-Datei(en) exportiert"));
    settle();
    snapshot(&running.window, "window-editor");

    EXPECT_EQ(running.window.size(), QSize(980, 640));
    const RegionCard *first = running.window.findChild<RegionCard *>();
    // The visible region shrinks when a parent, such as a scroll area, cuts a widget off. Equal
    // rectangles mean that the whole region card can be seen.
    EXPECT_EQ(first->visibleRegion().boundingRect(), first->rect());
}

TEST_F(Window, ShowsErrorsThatArriveTogetherOneAfterTheOther)
{
    RunningApp running;
    // Three reports lead to two prompts: the repeated message is not shown again.
    for (const QString message : {"Erster", "Erster", "Zweiter"})
        running.app.reportError(message);
    EXPECT_EQ(answerPrompt("OK").message, "Erster");
    EXPECT_EQ(answerPrompt("OK").message, "Zweiter");
    EXPECT_FALSE(running.app.showError());
}

TEST_F(Window, ClosesOnlyWhenRunningWorkHasEnded)
{
    RunningApp running;
    // Starts at zero, so the work blocks until the test releases it. It is declared before the
    // work that refers to it and is therefore destroyed after it.
    QSemaphore mayEnd;
    auto work = inBackground([&] { mayEnd.acquire(); });
    EXPECT_FALSE(running.window.close());
    mayEnd.release();
    // The window closes on its own; close is not called again.
    EXPECT_TRUE(waitUntil([&] { return !running.window.isVisible(); }));
}

TEST_F(Window, SavesATagThatIsBeingTypedBeforeItCloses)
{
    RunningApp running;
    const Path folder = openCard(running.library, {{1, {"Alt"}}}) / "01";
    QTableView *table = find<QTableView>(&running.window);
    // Column 1 holds the title. The editor is left open without Return, so the text exists only in
    // the line edit when the window is asked to close.
    table->edit(table->model()->index(0, 1));
    type(find<QLineEdit>(table), "Neu");
    // Closing starts the saving of the typed title and waits for it, hence the refusal at first.
    EXPECT_FALSE(running.window.close());
    EXPECT_TRUE(waitUntil([&] { return !running.window.isVisible(); }));
    // The title is read from the files, not from the table, which could show it without having
    // saved it.
    EXPECT_THAT(titlesIn(folder), testing::ElementsAre("Neu"));
}

TEST_F(Window, ShowsWhatTheUserWroteAsItStandsAlsoInsideItsOwnTexts)
{
    // The host wording would make each of these "auf diesem Computer.", were they ours.
    RunningApp running;
    // Title, folder name and archived file name all contain words that the app rewrites in its own
    // texts.
    openProfile(running.library, {{1, {"Schlaf gut auf diesem Mac."}}});
    finish(running.library, running.library.renameFolder(1, "Lieder auf diesem Mac."));
    const Path archived = makeTaggedMP3(running.library.writableArchiveURL() / "Lied auf diesem Mac.mp3",
                                        {.title = "Wiegenlied"});
    // The archived file was written past the library, which learns of it only by scanning again.
    rescan(running.library);
    const auto shown = [&] { return shownText(&running.window); };
    EXPECT_THAT(shown(), HasText("Lieder auf diesem Mac."));
    EXPECT_THAT(shown(), testing::Not(HasText("auf diesem Computer")));
    snapshot(&running.window, "window-names-as-typed");

    QTableView *table = find<QTableView>(&running.window);
    // Asks the model as well, since a title in a table is painted and need not turn up as a
    // widget's text.
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), "Schlaf gut auf diesem Mac.");
    table->edit(table->model()->index(0, 1));
    type(find<QLineEdit>(table), "Gute Nacht auf diesem Mac.");
    QTest::keyClick(find<QLineEdit>(table), Qt::Key_Return);
    waitUntilIdle(running.library);
    // Here the user's title stands inside a sentence of the app, and only the app's part may be
    // adapted.
    EXPECT_THAT(shown(), HasText("Metadaten für „Schlaf gut auf diesem Mac.“ gespeichert"));

    click(&running.window, "Archiv");
    table->edit(table->model()->index(0, 1));
    type(find<QLineEdit>(table), "Zu spät");
    // Exchanges the file while its title is being edited. Saving now would write the new title
    // into a different song, so the app has to notice the exchange and refuse.
    replaceItem(makeTaggedMP3(scratch("other.mp3"), {.title = "Ein anderes Lied"}), archived);
    QTest::keyClick(find<QLineEdit>(table), Qt::Key_Return);
    // Only waits for the prompt, so that its text and the window can be read before it is
    // answered.
    const auto *alert = waitForSheet<PromptSheet>();
    EXPECT_THAT(shownText(alert), HasText("Die Datei „Lied auf diesem Mac.mp3“ wurde inzwischen verändert"));
    EXPECT_THAT(shown(), testing::Not(HasText("auf diesem Computer")));
    answerPrompt("OK");
}

TEST_F(Window, StaysOpenWhenTheWorkItWaitedForFails)
{
    RunningApp running;
    QSemaphore mayEnd;
    auto work = inBackground([&] { mayEnd.acquire(); });
    EXPECT_FALSE(running.window.close());
    // The error arrives while the window is waiting to close, and it has to call the closing off.
    running.app.reportError("Die Karte ist voll.");
    mayEnd.release();
    // The status has dropped the announcement that the app is closing.
    EXPECT_TRUE(waitUntil([&] { return running.app.status() == "Bereit"; }));
    EXPECT_EQ(answerPrompt("OK").message, "Die Karte ist voll.");
    // Gives a close that is still pending the chance to happen before visibility is checked.
    settle();
    EXPECT_TRUE(running.window.isVisible());
}

TEST_F(Window, SettingsOutliveARestart)
{
    {
        RunningApp first;
        click(&first.window, "Einstellungen");
        pick(find<QComboBox>(&first.window, "defaultRoute"), "ACR122U");
        // The custom preset comes first, because the slider below belongs to it. One step from its
        // starting value gives the 200 kb/s expected after the restart.
        pick(find<QComboBox>(&first.window, "audio.qualityPreset"), "Benutzerdefiniert");
        find<QSlider>(&first.window, "audio.customBitrateKbps")->triggerAction(QSlider::SliderSingleStepAdd);
    }
    RunningApp second;
    click(&second.window, "Einstellungen");
    EXPECT_TRUE(waitForText(&second.window, "ACR122U"));
    EXPECT_TRUE(waitForText(&second.window, "200 kb/s"));
    // The stored values are read directly too, so the page cannot pass by merely displaying them.
    EXPECT_EQ(defaultRoute(), CardRoute::acr122u);
    EXPECT_EQ(currentEncoderSettings().bitrateKbps, 200);
    EXPECT_THAT(shownText(&second.window), testing::Not(HasText("macOS")));
    settle();
    // Much higher than the smallest size, just for the picture of this long page.
    second.window.resize(980, 2100);
    snapshot(&second.window, "settings");
}

TEST_F(Window, SettingsNameTheConnectedPortNotTheSelectedOne)
{
    const SimulatedBox box("ttyUSB0");
    const SimulatedBox other("ttyUSB1");
    RunningApp running;
    click(&running.window, "Einstellungen");
    // The ports have to be found before a connection can be made.
    click(&running.window, "Geräte erneut suchen");
    await(running.cards.connectSerial());
    // Selects the other port without connecting to it, so that selection and connection differ.
    running.cards.setSelectedSerialPort(running.cards.serialPorts().last());
    EXPECT_THAT(shownText(&running.window), HasText("ttyUSB0"));
    EXPECT_THAT(shownText(&running.window), testing::Not(HasText("ttyUSB1")));
}

TEST_F(Window, MovesAllProfilesFromTheSettings)
{
    RunningApp running;
    const LibraryProfile profile = openProfile(running.library, {{1, {"Eins"}}});
    createDirectory(scratch("extern"));
    ScriptedFileChooser chooser;
    // The chooser has its answer ready before the assistant asks for a folder.
    chooser.answerWith({scratch("extern")});

    click(&running.window, "Einstellungen");
    click(&running.window, "Alle Profile gemeinsam umziehen…");
    auto *assistant = waitForSheet<StorageMigrationAssistantView>();
    click(assistant, "Ordner auswählen…");
    click(assistant, "Umzug starten");
    // The profiles go into a subfolder of the chosen folder, not straight into it.
    EXPECT_TRUE(waitForText(&running.window, "extern/Brumelo Manager Profiles"));
    waitUntilIdle(running.library);
    EXPECT_TRUE(isWithin(profileContentURL(profile), scratch("extern")));
    // The profile that was open before the move is still open and shows its track from the new
    // place.
    EXPECT_THAT(titlesOf(running.library.visibleTracks()), testing::ElementsAre("Eins"));
}

} // namespace
} // namespace brumelo::test
