/*
 * Plays a parent's whole way through the window, from setting up a card to syncing, cleaning and
 * ejecting it, on a real FAT file system. `Parent` wraps the clicks and waits for the status text
 * or an idle library before the next step. Each test ends its work on the card by unmounting it
 * and reading it with `readUnmountedCard`, so what it expects is checked against the disk and not
 * against the kernel's cache. The three tests cover a new card, a card that fills up, and an empty
 * profile that meets a card with announcements.
 */
#include "app/onboarding/OnboardingView.h"
#include "base/Text.h"
#include "import/AudioImportReviewView.h"
#include "libraryui/profiles/ProfileSyncView.h"
#include "libraryui/sheets/CleanCardResultView.h"
#include "libraryui/tracks/TrackTable.h"
#include "platform/files/Files.h"
#include "support/app/RunningApp.h"
#include "support/library/SystemFileArchive.h"
#include "system/Guest.h"

#include <QPushButton>

namespace brumelo::test {
namespace {

using testing::ElementsAre;

const QString partition = cardDisk + '1';

/// What a parent does in the window, step by step.
struct Parent : RunningApp
{
    // Throws instead of using an assertion, because a fatal assertion would only leave this helper
    // and let the test go on. Waiting for idle afterwards keeps the next click from meeting a
    // library still at work.
    void expectStatus(const QString &text)
    {
        if (const auto result = waitForText(&window, text); !result)
            throw std::runtime_error(result.message());
        waitUntilIdle(library);
    }

    // Its assertion only returns from here, so callers wrap the call in `ASSERT_NO_FATAL_FAILURE`.
    void createProfile(OnboardingView *onboarding)
    {
        ASSERT_TRUE(waitUntil([&] { return findButton(onboarding, "Profil erstellen"); }));
        type(find<QLineEdit>(onboarding, "profileName"), "Kinderzimmer");
        click(onboarding, "Profil erstellen");
        click(onboarding, "Fertig");
        expectStatus("Lokales Profil Kinderzimmer erstellt");
    }

    void import(const Paths &files)
    {
        // The answer has to be ready before the menu entry opens the file chooser.
        chooser.answerWith(files);
        trigger(qobject_cast<QPushButton *>(findButton(&window, "Musik hinzufügen…"))->menu(),
                "Audiodateien in Ordner…");
        click(waitForSheet<AudioImportReviewView>(), "Importieren");
        expectStatus(formatted("%1 Audiodatei(en) importiert", files.size()));
    }

    void moveDown(int row)
    {
        find<TrackTable>(&window)->selectRow(row);
        click(&window, "Nach unten");
        waitUntilIdle(library);
    }

    // Returns the open sheet without waiting for the result, so callers wait for the text or
    // button they need.
    ProfileSyncView *compare()
    {
        click(&window, "Mit SD-Karte synchronisieren…");
        auto *sheet = waitForSheet<ProfileSyncView>();
        click(sheet, "Vergleich starten");
        return sheet;
    }

    void startSync()
    {
        // Clears the message of an earlier sync, which would otherwise satisfy `expectStatus`
        // before this one has finished.
        app.setStatus("Bereit");
        click(compare(), "Lokales Profil auf SD anwenden…");
        answerPrompt("Auf SD anwenden");
    }

    void sync()
    {
        startSync();
        expectStatus("Profil Kinderzimmer mit BRUMELO synchronisiert");
    }

    void expectNothingToSync()
    {
        ProfileSyncView *sheet = compare();
        EXPECT_TRUE(waitForText(sheet, "Keine Unterschiede"));
        click(sheet, "Fertig");
    }

    ScriptedFileChooser chooser;
};

/// Checks the unmounted card's file system and copies its files out, without the kernel's driver.
Path readUnmountedCard()
{
    // `-n` checks without repairing. Errors that it finds give a failing exit status, which
    // `asRoot` turns into an exception.
    asRoot("fsck.fat -n " + partition);
    const Path copy = scratch("read from the card");
    // Root makes the copy, so it is handed to the user, as whom the test reads it.
    asRoot(formatted("mkdir '%1'; mcopy -s -i %2 :: '%1'; chown -R parent '%1'", copy, partition));
    return copy;
}

using MainRoad = GuestTest;

TEST_F(MainRoad, FromANewCardToAnEjectedOne)
{
    installSystemFileArchive();
    partitionAsBought(cardDisk);
    // A photo from the card's former life; the tree at the end shows that formatting removed it.
    makeFile(mountAsUser(partition).url / "DCIM/IMG_0001.JPG");
    const Path flac = makeTone(scratch("a.flac"), {.options = {"-metadata", "title=Gute Nacht"}});
    const QByteArray cover = coverImage();
    const Path mp3 = makeFile(scratch("b.mp3"), taggedMP3({.title = "Hänsel und Gretel"}, cover));
    // UDisks2 names the mount point after the label, which is BRUMELO once the assistant has
    // formatted the card.
    const Path card = "/media/parent/BRUMELO";
    Parent parent;

    auto *onboarding = waitForSheet<OnboardingView>();
    for (const char *title :
         {"Einrichtung starten", "KAMERA", "Löschen und formatieren", "Löschen, formatieren und vorbereiten"})
        click(onboarding, title);
    answerPrompt("KAMERA löschen und FAT32 formatieren");
    ASSERT_NO_FATAL_FAILURE(parent.createProfile(onboarding));

    click(&parent.window, "Ordner anlegen");
    waitUntilIdle(parent.library);
    parent.import({flac, mp3});
    parent.sync();
    EXPECT_THAT(titlesIn(card / "01"), ElementsAre("Gute Nacht", "Hänsel und Gretel"));
    parent.expectNothingToSync();

    // Only now do the modification times come from the card, in FAT's steps of two seconds.
    asUser("udisksctl unmount -b " + partition);
    mountAsUser(partition);
    waitUntilIdle(parent.library);
    parent.expectNothingToSync();

    // Puts "Gute Nacht" below "Hänsel und Gretel", so the sync has to swap 001 and 002 on the
    // card.
    parent.moveDown(0);
    parent.sync();
    parent.expectNothingToSync();

    // Two leftovers of desktop systems, which cleaning has to remove: neither is in the tree read
    // at the end.
    makeFile(card / "Thumbs.db");
    makeFile(card / "01/._001.mp3");
    parent.chooser.answerWith({card});
    click(&parent.window, "SD-Karte direkt öffnen…");
    ASSERT_TRUE(waitUntil([&] { return parent.library.isRemovableCardOpen(); }));
    EXPECT_TRUE(waitUntil([&] { return parent.app.status() == "Bereit"; })) << "once the card has been read";
    click(&parent.window, "Karte bereinigen…");
    answerPrompt("Bereinigen und auswerfen…");
    EXPECT_TRUE(waitForText(waitForSheet<CleanCardResultView>(), "Bereinigt und ausgeworfen"));

    ASSERT_FALSE(isMounted(partition));
    const Path files = readUnmountedCard();
    EXPECT_THAT(treeOf(files), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "advert/", "advert/0001.mp3",
                                           "mp3/", "mp3/0001.mp3", "mp3/0002.mp3"));
    EXPECT_THAT(titlesIn(files / "01"), ElementsAre("Hänsel und Gretel", "Gute Nacht"));
    // After the swap, 001 is the MP3 that was imported with a cover, and 002 is the FLAC tone,
    // which must still decode to about one second.
    EXPECT_FALSE(readFile(files / "01/001.mp3").contains(cover));
    EXPECT_NEAR(decodedSeconds(files / "01/002.mp3"), 1, 0.1);
}

TEST_F(MainRoad, ACardThatFillsUpKeepsItsOldFilesWhole)
{
    partitionAsBought(cardDisk);
    makeFileSystem(partition, "mkfs.fat -F 32 -n BRUMELO");
    const BrumeloMountedVolume card = mountAsUser(partition);
    makeFolders(card.url, {{1, {"Eins", "Zwei"}}});
    // Taken before the sync, to compare names and bytes with what is on the card after the
    // failure.
    const QStringList oldFiles = treeOf(card.url);
    const QByteArray first = readFile(card.url / "01/001.mp3");
    const QByteArray second = readFile(card.url / "01/002.mp3");
    Parent parent;

    auto *onboarding = waitForSheet<OnboardingView>();
    for (const char *title : {"Einrichtung starten", "BRUMELO", "Karte als lokales Profil kopieren"})
        click(onboarding, title);
    ASSERT_NO_FATAL_FAILURE(parent.createProfile(onboarding));

    // Division rounds down, so one more repetition always exceeds the whole card, however much of
    // it is free: with a capacity of 1050 and a piece of 100, 11 pieces make 1100.
    const QByteArray tooMuch = silentAudio().repeated(card.totalCapacity.value() / silentAudio().size() + 1);
    makeFile(parent.library.rootURL().value() / "01/001.mp3", taggedMP3({.title = "Endlos"}, {}, tooMuch));
    // Not `sync`, which would wait for a success message; here a prompt has to report the lack of
    // space.
    parent.startSync();
    ASSERT_TRUE(waitUntil([] { return openSheet<PromptSheet>(); }));
    EXPECT_THAT(answerPrompt("OK").message, HasText("nicht genügend Speicherplatz"));

    volumeService().eject(card.url);
    const Path files = readUnmountedCard();
    // The same tree means that no partly written file stayed behind, and that the old 001.mp3 was
    // not given up for the one that did not fit.
    EXPECT_EQ(treeOf(files), oldFiles);
    EXPECT_EQ(readFile(files / "01/001.mp3"), first);
    EXPECT_EQ(readFile(files / "01/002.mp3"), second);
}

// A profile made empty in the assistant has no announcements, and the family no other copy of the card's.
TEST_F(MainRoad, AnEmptyProfileLeavesTheBoxItsVoiceAndTakesItIn)
{
    partitionAsBought(cardDisk);
    makeFileSystem(partition, "mkfs.fat -F 32 -n BRUMELO");
    const Path card = mountAsUser(partition).url;
    const QByteArray hello = taggedMP3({.title = "Hallo"});
    const QByteArray advert = taggedMP3({.title = "Werbung"});
    makeFile(card / "mp3/0001.mp3", hello);
    makeFile(card / "mp3/0002.mp3", taggedMP3({.title = "Tschüss"}));
    makeFile(card / "advert/0001.mp3", advert);
    // The profile will have no folder 02, so the folder and its track are the two entries that the
    // prompt announces as missing there.
    makeFile(card / "02/001.mp3", taggedMP3({.title = "Alt"}));
    Paths tracks;
    for (const char *title : {"Eins", "Zwei", "Drei"})
        tracks.push_back(makeFile(scratch(toPath(formatted("%1.mp3", title))), taggedMP3({.title = title})));
    Parent parent;

    auto *onboarding = waitForSheet<OnboardingView>();
    click(onboarding, "Einrichtung starten");
    click(onboarding, "Ohne Karte ein leeres lokales Profil erstellen");
    ASSERT_NO_FATAL_FAILURE(parent.createProfile(onboarding));
    click(&parent.window, "Ordner anlegen");
    waitUntilIdle(parent.library);
    parent.import(tracks);

    const QString kept = "Die 3 Ansagen der Box in „mp3“ und „advert“ bleiben auf der SD-Karte";
    ProfileSyncView *sheet = parent.compare();
    EXPECT_TRUE(waitForText(sheet, kept));
    // The steps of `startSync` by hand, because the sheet is already open and the prompt's message
    // is checked.
    parent.app.setStatus("Bereit");
    click(sheet, "Lokales Profil auf SD anwenden…");
    EXPECT_THAT(answerPrompt("Auf SD anwenden").message, HasText("2 Einträge, die im Profil fehlen"));
    parent.expectStatus("Profil Kinderzimmer mit BRUMELO synchronisiert");

    asUser("udisksctl unmount -b " + partition);
    const Path files = readUnmountedCard();
    // Folder 02 is gone and the new folder 01 is there, while the three announcements stayed
    // although the profile has none.
    EXPECT_THAT(treeOf(files), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "01/003.mp3", "advert/",
                                           "advert/0001.mp3", "mp3/", "mp3/0001.mp3", "mp3/0002.mp3"));
    EXPECT_EQ(readFile(files / "mp3/0001.mp3"), hello);
    EXPECT_EQ(readFile(files / "advert/0001.mp3"), advert);

    mountAsUser(partition);
    waitUntilIdle(parent.library);
    sheet = parent.compare();
    ASSERT_TRUE(waitForText(sheet, kept));
    // The other direction: the profile takes in the three announcements, after which a new
    // comparison in the same sheet finds both sides equal.
    click(sheet, "Fehlende lokale Dateien ergänzen…");
    parent.expectStatus("3 Dateien in Profil Kinderzimmer ergänzt");
    EXPECT_EQ(readFile(parent.library.rootURL().value() / "advert/0001.mp3"), advert);
    click(sheet, "Vergleich starten");
    EXPECT_TRUE(waitForText(sheet, "Keine Unterschiede"));
}

} // namespace
} // namespace brumelo::test
