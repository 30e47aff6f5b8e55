/*
 * Drives the onboarding sheet of a complete running app against simulated drives and checks what
 * then stands on screen, in the library and on disk. Most tests mount their cards first, start a
 * RunningApp, reach the workspace step through openWorkspaceStep and go on clicking by visible
 * captions. Tests that confirm an erase read the message of the prompt that follows, because its
 * wording tells which check stopped the operation. Stored settings, profiles and volumes outlive a
 * RunningApp within a test, so a second instance stands for a restart.
 */
#include "app/onboarding/OnboardingView.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/Files.h"
#include "support/app/RunningApp.h"
#include "support/library/SystemFileArchive.h"
#include "support/platform/SimulatedVolumes.h"
#include "widgets/controls/ContentButton.h"

#include <QTest>

namespace brumelo::test {
namespace {

using testing::ElementsAre;

// Lookup key for the button in the erasing tests. The prompt it opens has a caption of its own
// that contains the volume's name.
const QString eraseButton = "Löschen, formatieren und vorbereiten";

// Waits for the sheet, leaves its welcome page and returns the same sheet, so callers keep working
// in one object. It needs an app that presents the onboarding; tests that have created profiles
// beforehand ask for that with setOnboardingPresented(true).
OnboardingView *openWorkspaceStep()
{
    auto *assistant = waitForSheet<OnboardingView>();
    click(assistant, "Einrichtung starten");
    return assistant;
}

TEST(Onboarding, LeadsFromACardToAProfileThatARestartReopens)
{
    makeCard({{1, {"Der Mond", "Die Sonne"}}}, "KINDER");
    // A second drive, so the list holds something besides the card that is copied.
    volumes().mountCard("KAMERA", "2222-2222");
    createDirectory(scratch("extern"));
    {
        RunningApp first;
        snapshot(waitForSheet<OnboardingView>(), "onboarding-welcome");
        auto *assistant = openWorkspaceStep();
        ASSERT_TRUE(waitForText(assistant, "KAMERA"));
        // The drives come right after the button that lists them anew, not after the rest of the sheet.
        findButton(assistant, "Aktualisieren")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(qobject_cast<ContentButton *>(QApplication::focusWidget()));
        click(assistant, "KINDER");
        snapshot(assistant, "onboarding-workspace");
        click(assistant, "Karte als lokales Profil kopieren");

        auto *name = find<QLineEdit>(assistant, "profileName");
        // The card's label is proposed as the profile's name.
        EXPECT_EQ(name->text(), "KINDER");
        // Two spaces are not an empty text, yet they must not count as a name.
        type(name, "  ");
        EXPECT_FALSE(findButton(assistant, "Profil erstellen")->isEnabled());
        type(name, "Kinderzimmer");
        ScriptedFileChooser chooser;
        // The answer is scripted before the click, because the click is what asks for the folder.
        chooser.answerWith({scratch("extern")});
        click(assistant, "Anderen Ordner wählen…");
        ASSERT_TRUE(waitForText(assistant, "Standardort\n"));
        snapshot(assistant, "onboarding-profile");

        // Return in the name field starts the creation without the button. The reject comes before
        // the test has waited for that work, so the sheet has to refuse it and still move on to
        // the tour.
        QTest::keyClick(name, Qt::Key_Return);
        assistant->reject();
        ASSERT_TRUE(assistant->isVisible());
        ASSERT_TRUE(waitForText(assistant, "Die wichtigsten Funktionen"));
        snapshot(assistant, "onboarding-tour");
        EXPECT_THAT(shownText(assistant),
                    HasText("Den Ordner .Spotlight-V100, den ein Mac auf einer SD-Karte anlegt, darf dein "
                            "Benutzerkonto nicht immer entfernen. Dafür und zum Formatieren fragt das System "
                            "nach dem Passwort eines Administrators."));
        QTest::keyClick(assistant, Qt::Key_Return);
        EXPECT_EQ(first.app.status(), "Lokales Profil Kinderzimmer erstellt");
    }

    // The first app is gone with the block above, so this one can know the profile only from what
    // was stored.
    RunningApp second;
    EXPECT_FALSE(second.app.isOnboardingPresented());
    EXPECT_TRUE(waitForText(&second.window, "Lokale Kopie · Kinderzimmer"));
    // The library opens in the folder chosen in the sheet, not in the default place.
    EXPECT_TRUE(isWithin(second.library.rootURL().value(), scratch("extern")));
    EXPECT_THAT(titlesOf(second.library.visibleTracks()), ElementsAre("Der Mond", "Die Sonne"));
}

TEST(Onboarding, OpensByItselfOnlyOnceAndNeverOverAnUnreadableStore)
{
    // The index exists but is no valid JSON, so the app cannot tell which profiles there are and
    // must not greet the user as a new one.
    const Path index = makeFile(profilesRootURL({}) / "profiles.json", "{kaputt");
    EXPECT_FALSE(RunningApp().app.isOnboardingPresented());

    removeItem(index);
    // With the index gone and the flag cleared, the next start is a first start, whatever the one
    // before has stored.
    Setting<bool>{"onboarding.completed.v1"}.remove();
    {
        const RunningApp first;
        // Putting the onboarding off also counts as having seen it: the next start no longer
        // presents it.
        click(waitForSheet<OnboardingView>(), "Später");
    }
    EXPECT_FALSE(RunningApp().app.isOnboardingPresented());
}

TEST(Onboarding, PreparesABlankCard)
{
    installSystemFileArchive();
    // Without arguments the card is labelled BRUMELO, which is the caption clicked below.
    const Path card = volumes().mountCard();
    RunningApp running;
    auto *assistant = openWorkspaceStep();
    click(assistant, "BRUMELO");
    click(assistant, "SD-Karte vorbereiten");
    ASSERT_TRUE(waitForText(assistant, "Lokale Profilkopie anlegen"));
    // The card starts out blank, so the three files are added and there is none to keep.
    EXPECT_EQ(running.app.status(), "3 Systemdateien ergänzt; 0 vorhandene Dateien beibehalten.");
    EXPECT_TRUE(isRegularFile(card / "advert/0001.mp3"));
}

TEST(Onboarding, OffersErasingOnlyUpTo32Gigabytes)
{
    volumes().mountCard();
    RunningApp running;
    auto *assistant = openWorkspaceStep();
    click(assistant, "BRUMELO");
    click(assistant, "Löschen und formatieren");

    // The limit itself is still allowed: 32,000,000,000 bytes enable the button and one byte more
    // disables it. An unknown capacity counts as too large.
    const std::pair<std::optional<VolumeCapacity>, bool> cases[] = {
        {VolumeCapacity{32'000'000'000, 1}, true},
        {std::nullopt, false},
        {VolumeCapacity{32'000'000'001, 1}, false}};
    for (const auto &[capacity, isOffered] : cases) {
        volumes().setCapacity(capacity);
        // Refreshing makes the sheet take up the changed capacity. The button's state means
        // something only after the library is idle again.
        click(assistant, "Aktualisieren");
        waitUntilIdle(running.library);
        EXPECT_EQ(findButton(assistant, eraseButton)->isEnabled(), isOffered);
    }
    snapshot(assistant, "onboarding-erase");
}

TEST(Onboarding, ActsOnWhatTheArrowKeysHaveChosen)
{
    volumes().mountCard("ALT", "1111-1111");
    volumes().mountCard("NEU", "2222-2222");
    RunningApp running;
    auto *assistant = openWorkspaceStep();
    // A widget reports focus only in the active window, and the helper below waits for hasFocus.
    assistant->activateWindow();
    // Chooses an entry by click, lets the sheet settle and only then looks the button up to send
    // it an arrow key. A failed assertion in here leaves the lambda, not the test.
    const auto moveOnFrom = [&](const QString &title, Qt::Key key) {
        click(assistant, title);
        settle();
        QAbstractButton *button = findButton(assistant, title);
        button->setFocus();
        ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }));
        QTest::keyClick(button, key);
    };
    // Down moves the choice from ALT to NEU, and Right moves it from preparing to erasing. Had
    // only the focus moved, the erase button would be missing or the prompt would name ALT.
    moveOnFrom("ALT", Qt::Key_Down);
    moveOnFrom("Sicher vorbereiten", Qt::Key_Right);
    click(assistant, eraseButton);
    // Cancelling ends the test before any erase is asked for.
    EXPECT_THAT(answerPrompt("Abbrechen").message, HasText("„NEU“"));
}

TEST(Onboarding, ErasesOnlyTheCardItAskedAboutAndOnlyWithSystemFilesAtHand)
{
    // Without a UUID this card is refused before any service is asked; its successor would not be.
    volumes().mountCard("BRUMELO", std::nullopt);
    RunningApp running;
    auto *assistant = openWorkspaceStep();
    click(assistant, "BRUMELO");
    click(assistant, "Löschen und formatieren");

    click(assistant, eraseButton);
    answerPrompt("BRUMELO löschen und FAT32 formatieren");
    // No archive has been installed so far, so the erase stops before it touches the card.
    EXPECT_THAT(answerPrompt("OK").message, HasText("Systemdateien fehlen"));

    // The two MP3 files are expected ones; the text file is what makes this archive unacceptable.
    installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/advert/0001.mp3", "sd-card/liesmich.txt"});
    click(assistant, eraseButton);
    answerPrompt("BRUMELO löschen und FAT32 formatieren");
    EXPECT_THAT(answerPrompt("OK").message, HasText("enthält unerwartete Dateien"));

    installSystemFileArchive();
    click(assistant, eraseButton);
    // The prompt must be open before the card is exchanged, since it is the question already asked
    // that has to stay tied to the old card.
    waitForSheet<PromptSheet>();
    volumes().mountCard("BRUMELO", "5555-5555");
    // Waits until the library itself has seen the successor with its UUID. Answered any earlier,
    // the prompt would meet the old card in any case and the refusal would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return running.library.mountedVolumes().at(0).volumeUUID.has_value(); }));
    answerPrompt("BRUMELO löschen und FAT32 formatieren");
    EXPECT_THAT(answerPrompt("OK").message, HasText("keine stabile Volume-Kennung"));
}

TEST(Onboarding, NeverErasesADriveThatHoldsTheLibrary)
{
    installSystemFileArchive();
    const Path stick = volumes().mountCard("STICK", "3333-3333");
    {
        // A library of its own creates the profile on the stick and is gone before the app starts,
        // so the app finds the profile in the store.
        LibraryModel library;
        finish(library, library.createProfile("Ben", {}, ChosenFolder::at(stick)));
    }
    RunningApp running;
    running.app.setOnboardingPresented(true);
    auto *assistant = openWorkspaceStep();
    click(assistant, "STICK");
    click(assistant, "Löschen und formatieren");
    click(assistant, eraseButton);
    answerPrompt("STICK löschen und FAT32 formatieren");
    // The whole message is compared, so a refusal for another reason, such as a service that does
    // not start, fails the test.
    EXPECT_EQ(answerPrompt("OK").message, LibraryError(LibraryError::volumeHoldsStores).message());
    EXPECT_TRUE(isDirectory(profileContentURL(running.library.profiles().at(0))));
}

TEST(Onboarding, NeverErasesADiskWhoseOtherPartitionHoldsTheLibrary)
{
    installSystemFileArchive();
    // Mounts a removable volume with a chosen disk name. The UUID is the same for each of them, so
    // here only the disk can tell which volumes belong together.
    const auto mount = [](const QString &label, const QString &disk) {
        return volumes().mount({.mountPoint = scratch("media") / label,
                                .label = label,
                                .uuid = "4444-4444",
                                .isRemovable = true,
                                .disk = disk});
    };
    const Path stick = volumes().mountCard("STICK", "3333-3333");
    volumes().mountCard("KAMERA", "2222-2222");
    // DATEN becomes a second partition of the stick's disk, whereas ALT and LEER report no disk at
    // all.
    const Path data = mount("DATEN", volumes().volumeAt(stick)->disk);
    const Path unknown = mount("ALT", "");
    mount("LEER", "");
    {
        LibraryModel library;
        finish(library, library.createProfile("Ben", {}, ChosenFolder::at(data)));
        finish(library, library.createProfile("Mia", {}, ChosenFolder::at(unknown)));
    }
    RunningApp running;
    running.app.setOnboardingPresented(true);
    auto *assistant = openWorkspaceStep();

    const QString refused = LibraryError(LibraryError::volumeHoldsStores).message();
    // This message shows that a request got past the library check and reached the service, which
    // does not start here, so nothing is erased.
    const QString serviceAsked = "Der Brumelo-Systemdienst konnte nicht gestartet werden";
    // STICK holds no profile itself but shares its disk with DATEN, where Ben's lies. KAMERA is on
    // another disk. LEER and ALT both have an empty disk name, and two unknown disks must not
    // count as the same one, or Mia's profile on ALT would block LEER.
    for (const auto &[card, outcome] :
         {std::pair{"STICK", refused}, {"KAMERA", serviceAsked}, {"LEER", serviceAsked}}) {
        click(assistant, card);
        click(assistant, "Löschen und formatieren");
        click(assistant, eraseButton);
        answerPrompt(QString(card) + " löschen und FAT32 formatieren");
        EXPECT_THAT(answerPrompt("OK").message, HasText(outcome)) << card;
    }
    // Ben's folder on DATEN and Mia's on ALT have both outlived the three attempts.
    for (const LibraryProfile &profile : running.library.profiles())
        EXPECT_TRUE(isDirectory(profileContentURL(profile)));
}

TEST(Onboarding, CopiesOnlyACardThatIsStillThere)
{
    const Path card = makeCard({{1, {"Der Mond"}}}, "KINDER");
    RunningApp running;
    auto *assistant = openWorkspaceStep();
    click(assistant, "KINDER");
    click(assistant, "Karte als lokales Profil kopieren");

    // Pulled, with its mount point left behind.
    volumes().unmount(card);
    removeItem(card);
    createDirectory(card);
    // The folder exists again but is empty and no longer mounted, so a mere look at whether the
    // path exists would let the copy begin.
    click(assistant, "Profil erstellen");
    EXPECT_EQ(answerPrompt("OK").message, LibraryError(LibraryError::invalidSyncTarget).message());
    // The refused copy leaves no half-made profile in the list.
    EXPECT_TRUE(running.library.profiles().empty());
}

} // namespace
} // namespace brumelo::test
