#include "base/Text.h"
#include "import/AudioImportReviewView.h"
#include "libraryui/DriveList.h"
#include "platform/files/Files.h"
#include "platform/volumes/FileSystemIdentity.h"
#include "support/app/RunningApp.h"
#include "system/Guest.h"

#include <QPushButton>

// A manual or fstab mount leaves its mount point when it is unmounted: an empty folder of the system
// disk, which the user may write, and which the next mount hides.
namespace brumelo::test {
namespace {

using testing::IsEmpty;

/// Owned by the user, as those of fstab's "user" mounts are.
constexpr char ownedByTheUser[] = "uid=4242,gid=4242";

QString textOf(LibraryError::Case errorCase)
{
    return LibraryError(errorCase).message();
}

struct Parent : RunningApp
{
    void chooseFilesToImport(const Path &file, const QString &entry)
    {
        chooser.answerWith({file});
        trigger(qobject_cast<QPushButton *>(findButton(&window, "Musik hinzufügen…"))->menu(), entry);
        auto *review = waitForSheet<AudioImportReviewView>();
        ASSERT_TRUE(waitUntil([&] {
            const QAbstractButton *import = findButton(review, "Importieren");
            return import && import->isEnabled();
        }));
    }

    /// Clicks at once, before the window has heard of any unmount. Nothing may arrive at `mountPoint`.
    void importFailing(const Path &mountPoint, const QString &error)
    {
        auto *review = openSheet<AudioImportReviewView>();
        findButton(review, "Importieren")->click();
        waitUntilIdle(library);
        ASSERT_THAT(treeOf(mountPoint), IsEmpty());
        EXPECT_THAT(shownText(review), HasText(error));
        review->close();
    }

    void expectCardRemoved()
    {
        ASSERT_TRUE(waitForText(&window, "SD-Karte wurde entfernt"));
        ASSERT_TRUE(waitUntil([&] { return find<DriveList>(&window)->isVisible(); }));
        ASSERT_FALSE(library.rootURL());
    }

    ScriptedFileChooser chooser;
};

class LingeringMount : public GuestTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        Setting<bool>{"onboarding.completed.v1"}.set(true);
        song = makeTaggedMP3(scratch("Lied.mp3"), {.title = "Lied"});
    }

    Path song;
};

TEST_F(LingeringMount, ACardOpenedDirectlyIsClosedAndNothingIsWrittenBelowItsMountPoint)
{
    const QString partition = cardDisk + '1';
    partitionAsBought(cardDisk);
    // Made by the user, who may write it once the card is gone, as with a mount point in their home.
    const Path mountPoint = scratch("Karte");
    createDirectory(mountPoint);
    const auto mount = [&] { mountAsRoot(partition, mountPoint, ownedByTheUser); };
    mount();
    makeTracks(mountPoint / "01", {"Eins"});
    Parent parent;
    const auto open = [&] {
        parent.chooser.answerWith({mountPoint});
        click(&parent.window, "SD-Karte direkt öffnen…");
        ASSERT_TRUE(waitUntil([&] { return parent.library.folders().size() == 1; }));
        waitUntilIdle(parent.library);
    };
    ASSERT_NO_FATAL_FAILURE(open());

    asRoot("umount " + partition);
    findButton(&parent.window, "Ordner anlegen")->click();
    waitUntilIdle(parent.library);
    ASSERT_THAT(treeOf(mountPoint), IsEmpty());
    ASSERT_EQ(answerPrompt("OK").message, textOf(LibraryError::cardRemoved));
    ASSERT_NO_FATAL_FAILURE(parent.expectCardRemoved());

    mount();
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(parent.chooseFilesToImport(song, "Audiodateien in Ordner…"));
    asRoot("umount " + partition);
    ASSERT_NO_FATAL_FAILURE(parent.importFailing(mountPoint, textOf(LibraryError::cardRemoved)));
    ASSERT_NO_FATAL_FAILURE(parent.expectCardRemoved());

    // The card itself kept its one track.
    mount();
    EXPECT_THAT(treeOf(mountPoint), testing::ElementsAre("01/", "01/001.mp3"));
}

TEST_F(LingeringMount, AnotherFileSystemAtTheCardsMountPointTakesNoWrites)
{
    const QString partition = cardDisk + '1';
    partitionAsBought(cardDisk);
    const Path mountPoint = scratch("Karte");
    createDirectory(mountPoint);
    // Faster than the library hears of it: another card in the same reader, here the same one formatted
    // anew, and a tmpfs mounted again, which has no UUID. Each gets the device of the one before.
    const QString fat = formatted("mount -o %1 %2 '%3'", ownedByTheUser, partition, mountPoint);
    const QString formatAnew =
        formatted("umount %1 && mkfs.fat -F 32 -n BRUMELO %1 >/dev/null && ", partition);
    const QString tmpfs = formatted("mount -t tmpfs -o %1 tmpfs '%2'", ownedByTheUser, mountPoint);
    const QString unmountTmpfs = formatted("umount '%1' && ", mountPoint);
    const std::pair<QString, QString> cases[] = {{fat, formatAnew + fat}, {tmpfs, unmountTmpfs + tmpfs}};
    const std::pair<const char *, std::function<Task<>(LibraryModel &)>> commands[] = {
        {"createFolder", [](LibraryModel &library) { return library.createFolder(); }},
        {"renameFolder", [](LibraryModel &library) { return library.renameFolder(1, "Lieder"); }},
    };

    LibraryModel library;
    for (const auto &[mount, mountAnew] : cases) {
        asRoot(mount);
        for (const auto &[name, command] : commands) {
            makeTracks(mountPoint / "01", {"Eins"});
            library.openRoot(mountPoint);
            waitUntilIdle(library);
            ASSERT_EQ(library.folders().size(), 1u);
            const auto opened = fileSystemOf(mountPoint).value();

            asRoot(mountAnew);
            makeTracks(mountPoint / "01", {"Eins"});
            EXPECT_EQ(fileSystemOf(mountPoint).value().device, opened.device);
            EXPECT_EQ(errorOf([&] { finish(library, command(library)); }), textOf(LibraryError::cardRemoved))
                << name << " " << mount.toStdString();
            EXPECT_THAT(treeOf(mountPoint), testing::ElementsAre("01/", "01/001.mp3"))
                << name << " " << mount.toStdString();
            EXPECT_FALSE(library.rootURL());
        }
        EXPECT_EQ(fileSystemOf(mountPoint).value().uuid,
                  mount == fat ? std::optional(asRoot("blkid -p -s UUID -o value " + partition))
                               : std::nullopt);
        asRoot(formatted("umount '%1'", mountPoint));
    }
}

TEST_F(LingeringMount, AnArchiveDriveIsNotWrittenWhenOnlyItsMountPointIsLeft)
{
    const QString partition = internalDisk + '1';
    partitionAsBought(internalDisk, "ARCHIV");
    const Path drive = scratch("Archivplatte");
    createDirectory(drive);
    mountAsRoot(partition, drive, ownedByTheUser);
    // As moving the archive there leaves it.
    createDirectory(archivesRootURL(drive));
    setUnassignedStorageBaseURL(drive);
    Parent parent;
    await(parent.library.createProfile("Mia"));
    makeTracks(parent.library.rootURL().value() / "01", {"Eins"});
    rescan(parent.library);

    ASSERT_NO_FATAL_FAILURE(parent.chooseFilesToImport(song, "Audiodateien lokal ablegen…"));
    asRoot("umount " + partition);
    ASSERT_NO_FATAL_FAILURE(parent.importFailing(drive, textOf(LibraryError::unassignedStorageUnavailable)));
    EXPECT_EQ(parent.library.unassignedStorageError(), textOf(LibraryError::unassignedStorageUnavailable));
    EXPECT_THAT(titlesIn(parent.library.rootURL().value() / "01"), testing::ElementsAre("Eins"));
}

} // namespace
} // namespace brumelo::test
