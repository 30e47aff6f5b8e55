#include "base/Text.h"
#include "import/AudioImportReviewView.h"
#include "libraryui/profiles/ProfileSyncView.h"
#include "platform/files/Files.h"
#include "platform/volumes/FileSystemIdentity.h"
#include "support/app/RunningApp.h"
#include "support/audiofiles/AudioFixtures.h"
#include "sync/card/CardSync.h"
#include "sync/card/SyncTransfer.h"
#include "system/Guest.h"

#include <QPushButton>
#include <QRegularExpression>

// A card copied with dd for a second box has the volume serial of the first. Put into the same
// reader, it has the device and the mount ID of the first as well: only what it holds tells them apart.
namespace brumelo::test {
namespace {

const QString partition = cardDisk + '1';

QString textOf(LibraryError::Case errorCase)
{
    return LibraryError(errorCase).message();
}

class ClonedCard : public GuestTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        Setting<bool>{"onboarding.completed.v1"}.set(true);
        partitionAsBought(cardDisk);
        makeFileSystem(partition, "mkfs.fat -F 32 -n BRUMELO");

        // The first card, and its copy for the second box, which the family filled otherwise. FAT
        // stores times in steps of two seconds; these differ in size.
        Path root = mountAsUser(partition).url;
        makeTracks(root / "01", {"Eins", "Zwei"});
        makeFile(root / "07/001.mp3", "nur auf dieser Karte");
        save(first);
        root = mountAsUser(partition).url;
        makeTracks(root / "01", {"Eins von der zweiten Box", "Zwei von der zweiten Box"});
        makeFile(root / "07/001.mp3", "auf der zweiten Karte etwas anderes");
        makeTracks(root / "02", {"Drei"});
        save(second);
    }

    /// Unmounts the card and keeps an image of it.
    void save(const QString &image)
    {
        asUser("udisksctl unmount -b " + partition);
        asRoot(formatted("dd if=%1 of=%2 bs=1M status=none", partition, image));
    }

    /// As a parent swaps cards in the reader, faster than the program hears of it.
    BrumeloMountedVolume insert(const QString &image)
    {
        if (isMounted(partition))
            asUser("udisksctl unmount -b " + partition);
        asRoot(formatted("dd if=%1 of=%2 bs=1M conv=fsync status=none && udevadm settle", image, partition));
        return mountAsUser(partition);
    }

    void expectCardIs(const QString &image)
    {
        asUser("udisksctl unmount -b " + partition);
        EXPECT_EQ(asRoot(formatted("cmp %1 %2 && echo same", partition, image)), "same");
    }

    const QString first = "/tmp/first.img";
    const QString second = "/tmp/second.img";
    const QString third = "/tmp/third.img";
};

TEST_F(ClonedCard, ThePreviewOfOneCardIsNotAppliedToItsCopy)
{
    LibraryModel library;
    await(library.createProfile("Mia"));
    await(library.scanFinished());
    const Path content = library.rootURL().value();
    makeTracks(content / "01", {"Eins, neu aufgenommen", "Zwei"});

    BrumeloMountedVolume card = insert(first);
    const auto preview = await(previewSync(library, library.activeProfileID().value(), card));
    ASSERT_FALSE(preview.changes.empty());
    card = insert(second);
    ASSERT_EQ(card.volumeUUID, preview.targetUUID);
    ASSERT_EQ(card.url, preview.targetURL);

    EXPECT_EQ(errorOf([&] { await(applySync(library, preview)); }), textOf(LibraryError::syncTargetChanged));
    expectCardIs(second);
}

TEST_F(ClonedCard, AFolderThatTheSyncRemovesIsTheOneThatItsPreviewSawUntilItGoes)
{
    // The copy for the second box has the first one's folder 07, and a story beside its track.
    asRoot(formatted("cp %1 %2", first, third));
    makeTaggedMP3(insert(third).url / "07/Hörspiel.mp3", {.title = "Hörspiel"});
    save(third);

    LibraryModel library;
    await(library.createProfile("Mia"));
    await(library.scanFinished());
    const Path content = library.rootURL().value();
    makeTracks(content / "01", {"Eins", "Zwei"});
    // The sync removes the folder, or a file of the profile takes its place once its copy is written.
    const std::pair<const char *, const char *> swaps[] = {{nullptr, "Entferne 07/001.mp3 "},
                                                           {"07", "Kopiere 07 "}};
    for (const auto &[fileInProfile, step] : swaps) {
        SCOPED_TRACE(step);
        if (fileInProfile)
            makeFile(content / fileInProfile, "eine Notiz");
        const auto preview = await(previewSync(library, library.activeProfileID().value(), insert(first)));

        // Between two steps nothing of the card is open, and a parent swaps it for the copy.
        const auto swap = [&](const QString &text) {
            if (text.startsWith(step))
                insert(third);
        };
        EXPECT_EQ(errorOf([&] { performSync(preview, content, swap); }),
                  textOf(LibraryError::syncTargetChanged));
        expectCardIs(third);
    }
}

TEST_F(ClonedCard, ACardOpenedDirectlyTakesNoCommandMeantForTheOneBefore)
{
    const Path song = makeTaggedMP3(scratch("Lied.mp3"), {.title = "Lied"});
    const std::pair<const char *, std::function<Task<>(LibraryModel &)>> commands[] = {
        {"createFolder", [](LibraryModel &library) { return library.createFolder(); }},
        {"renameFolder", [](LibraryModel &library) { return library.renameFolder(1, "Lieder"); }},
        {"import",
         [&](LibraryModel &library) {
             return library.importFiles({song}, LibraryImportDestination::folder(1));
         }},
    };
    for (const auto &[name, command] : commands) {
        LibraryModel library;
        const Path root = insert(first).url;
        library.openRoot(root);
        waitUntilIdle(library);
        ASSERT_EQ(library.folders().size(), 2u) << name;
        const auto opened = fileSystemOf(root).value();

        insert(second);
        // What the program could tell the two cards by.
        EXPECT_EQ(fileSystemOf(root).value(), opened) << name;
        EXPECT_EQ(errorOf([&] { finish(library, command(library)); }), textOf(LibraryError::cardChanged))
            << name;
        // Read afresh.
        EXPECT_EQ(library.folders().size(), 3u) << name;
        expectCardIs(second);
    }
}

TEST_F(ClonedCard, AFolderDeletedOnACardOpenedDirectlyTakesNothingThatItsListingDidNotShow)
{
    // The copy for the second box has the same track in folder 03, and a story beside it.
    Path root = insert(first).url;
    makeTracks(root / "03", {"Drei"});
    save(first);
    asRoot(formatted("cp %1 %2", first, third));
    root = insert(third).url;
    makeTaggedMP3(root / "03/Hörspiel.mp3", {.title = "Hörspiel"});
    save(third);

    LibraryModel library;
    library.openRoot(insert(first).url);
    waitUntilIdle(library);
    ASSERT_TRUE(library.folder(3));
    insert(third);
    EXPECT_EQ(errorOf([&] { finish(library, library.deleteFolder(3)); }), textOf(LibraryError::cardChanged));
    expectCardIs(third);

    // Where nothing has changed, all of the folder goes: what a Mac lays down beside the tracks, a
    // subfolder, and names that FAT stores otherwise than they were given.
    root = insert(third).url;
    makeFile(root / "03/.DS_Store");
    makeFile(root / "03/._001.mp3");
    makeFile(root / "03/extras/Notiz.txt.", "Notiz");
    makeFile(root / "03/LIED.MP3", "Lied");
    LibraryModel opened;
    opened.openRoot(root);
    waitUntilIdle(opened);
    ASSERT_TRUE(opened.folder(3));
    finish(opened, opened.deleteFolder(3));
    EXPECT_FALSE(itemExists(root / "03"));
    EXPECT_THAT(treeOf(root).filter("LIED.MP3"), testing::SizeIs(1)) << "not in the card's Trash";
}

/// As the sync sheet counts the files that only the card has; -1 without a preview.
int cardOnlyCount(QWidget *sheet)
{
    const auto match = QRegularExpression("(\\d+) nur auf SD").match(shownText(sheet));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

/// What a parent does in the window, with the card reader beside it.
struct Parent : RunningApp
{
    void openCard(const Path &root)
    {
        chooser.answerWith({root});
        click(&window, "SD-Karte direkt öffnen…");
        ASSERT_TRUE(waitUntil([&] { return library.folders().size() == 2; }));
        waitUntilIdle(library);
    }

    ScriptedFileChooser chooser;
};

TEST_F(ClonedCard, TheWindowActsOnlyOnTheCardThatItShows)
{
    Parent parent;
    ASSERT_NO_FATAL_FAILURE(parent.openCard(insert(first).url));
    insert(second);
    findButton(&parent.window, "Ordner anlegen")->click();
    waitUntilIdle(parent.library);
    EXPECT_EQ(answerPrompt("OK").message, textOf(LibraryError::cardChanged));
    EXPECT_TRUE(waitUntil([&] { return parent.library.folders().size() == 3; }));
    expectCardIs(second);

    await(parent.library.createProfile("Mia"));
    waitUntilIdle(parent.library);
    const Path content = parent.library.rootURL().value();
    makeTracks(content / "01", {"Eins"});
    const Path card = insert(first).url;
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::any_of(parent.library.mountedVolumes(),
                                   [&](const BrumeloMountedVolume &volume) { return volume.url == card; });
    }));
    click(&parent.window, "Mit SD-Karte synchronisieren…");
    auto *sheet = waitForSheet<ProfileSyncView>();
    click(sheet, "Vergleich starten");
    ASSERT_TRUE(waitForText(sheet, "nur auf SD"));
    // The copy holds a folder more that the profile lacks.
    const int cardOnly = cardOnlyCount(sheet);

    // Faster than the window hears of it, the copy takes the card's place.
    insert(second);
    click(sheet, "Lokales Profil auf SD anwenden…");
    answerPrompt("Auf SD anwenden");
    EXPECT_EQ(answerPrompt("OK").message, textOf(LibraryError::syncTargetChanged));
    waitUntilIdle(parent.library);
    expectCardIs(second);

    // The eject dropped the preview, and the card that comes is compared afresh.
    ASSERT_TRUE(waitUntil([&] { return cardOnlyCount(sheet) < 0; }));
    mountAsUser(partition);
    ASSERT_TRUE(waitUntil([&] { return cardOnlyCount(sheet) > cardOnly; }));
    click(sheet, "Lokales Profil auf SD anwenden…");
    answerPrompt("Auf SD anwenden");
    ASSERT_TRUE(waitForText(&parent.window, "Profil Mia mit BRUMELO synchronisiert"));
    waitUntilIdle(parent.library);
    EXPECT_EQ(treeOf(card), treeOf(content));
}

} // namespace
} // namespace brumelo::test
