#include "library/LibraryModel.h"
#include "platform/files/Files.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "sync/card/CardSync.h"
#include "sync/card/SyncError.h"
#include "system/Guest.h"

#include <map>

namespace brumelo::test {
namespace {

using testing::IsEmpty;

using Contents = TreeContents;

/// A profile synced onto a FAT32 card, as the box needs it, which UDisks2 has mounted: names that
/// FAT finds for others, names that it refuses, and names of the systems' own files.
class ShortName : public GuestTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        partitionAsBought(cardDisk);
        makeFileSystem(partition, "mkfs.fat -F 32 -n KARTE");
        card = mountAsUser(partition);
        await(library.emplace().createProfile("Mia"));
        await(library->scanFinished());
        content = library->rootURL().value();

        makeFile(content / "Hoerspiele fuer Kinder/Teil 1.mp3", "Teil 1");
        makeFile(content / "01/Verylongname.mp3", "lang");
        makeFile(content / "02/Ende", "Schluss");
        apply(preview());
        // What Windows and the card's name file add.
        makeFile(card.url / "System Volume Information/IndexerVolumeGuid", "Windows");
        makeFile(card.url / "Thumbs.db", "Windows");
        makeFile(card.url / ".brumelo-manager.json", "{}");
        // Only a new mount shows the card as it stands on the medium.
        remount();
        synced = contentsOf(card.url);
        ASSERT_THAT(preview().changes, IsEmpty());
    }

    void remount()
    {
        asRoot("umount " + partition + " && fsck.fat -n " + partition);
        card = mountAsUser(partition);
    }

    LibrarySyncPreview preview()
    {
        return await(previewSync(*library, library->activeProfileID().value(), card));
    }

    void apply(const LibrarySyncPreview &planned) { await(applySync(*library, planned)); }

    /// What the card would say of the profile's entry `name`.
    static QString aliasError(const QString &name, const QString &entry)
    {
        return SyncError::shortNameOnCard(name, entry).message();
    }

    const QString partition = cardDisk + '1';
    std::optional<LibraryModel> library;
    BrumeloMountedVolume card;
    Path content;
    Contents synced;
};

TEST_F(ShortName, AProfileNameThatTheCardFindsForAnotherEntryIsRefused)
{
    const struct
    {
        QString file;
        /// What the profile has to rename, and the card's entry that the card takes it for.
        QString name;
        QString entry;
    } cases[] = {
        // In the folder's place, and as a folder whose tracks would go into it.
        {"HOERSP~1", "HOERSP~1", "Hoerspiele fuer Kinder"},
        {"hoersp~1./Teil 1.mp3", "hoersp~1.", "Hoerspiele fuer Kinder"},
        {"01/VERYLO~1.MP3", "01/VERYLO~1.MP3", "01/Verylongname.mp3"},
        {"SYSTEM~1/IndexerVolumeGuid", "SYSTEM~1", "System Volume Information"},
        {"BRUMEL~1.JSO", "BRUMEL~1.JSO", ".brumelo-manager.json"},
    };
    // What an apply would remove first.
    makeFile(card.url / "Zum Entfernen.mp3", "von der Familie");
    const LibrarySyncChange removal{"Zum Entfernen.mp3", LibrarySyncOperation::removed, false, 15};
    const Contents onCard = contentsOf(card.url);
    for (const auto &[file, name, entry] : cases) {
        SCOPED_TRACE(file.toStdString());
        const LibrarySyncPreview before = preview();
        makeFile(content / file, "aus dem Profil");

        EXPECT_EQ(errorOf([&] { preview(); }), aliasError(name, entry));
        // A preview made before, applied after.
        LibrarySyncPreview planned = before;
        planned.changes = {{file, LibrarySyncOperation::added}, removal};
        EXPECT_EQ(errorOf([&] { apply(planned); }), aliasError(name, entry));
        EXPECT_EQ(contentsOf(card.url), onCard);

        removeItem(content / name);
        LibrarySyncChanges changes = preview().changes;
        // What the preview saw of the card's entry is no part of what it plans.
        std::ranges::for_each(changes, [](LibrarySyncChange &change) { change.onCard.reset(); });
        EXPECT_EQ(changes, LibrarySyncChanges{removal});
    }
    remount();
    EXPECT_EQ(contentsOf(card.url), onCard);
}

// Only a name that the card finds for another entry of the same folder is refused.
TEST_F(ShortName, NamesThatTheCardTakesAsTheyStandAreSynced)
{
    makeFile(content / "01/HOERSP~1", "eine Ebene tiefer");
    makeFile(content / "VERYLO~1.MP3", "eine Ebene höher");
    moveItem(content / "mp3", content / "Ansagen");
    moveItem(content / "Ansagen", content / "MP3");
    makeFile(content / "MP3/0001.mp3", "Ansage");
    makeFile(content / "Teil 2./001.mp3", "Teil 2");
    makeFile(content / " Teil 3/001.mp3", "Teil 3");

    apply(preview());
    remount();
    Contents expected = synced;
    expected.insert({{"01/HOERSP~1", "eine Ebene tiefer"},
                     {"VERYLO~1.MP3", "eine Ebene höher"},
                     {"mp3/0001.mp3", "Ansage"},
                     {"Teil 2/", ""},
                     {"Teil 2/001.mp3", "Teil 2"},
                     {" Teil 3/", ""},
                     {" Teil 3/001.mp3", "Teil 3"}});
    EXPECT_EQ(contentsOf(card.url), expected);
    EXPECT_THAT(preview().changes, IsEmpty());
}

// The family copied the folder onto the card after the preview.
TEST_F(ShortName, AnEntryThatTheCardGotSinceThePreviewIsNotTakenForTheProfiles)
{
    makeFile(content / "AUDIOB~1/Kapitel 1.mp3", "aus dem Profil");
    const LibrarySyncPreview planned = preview();
    makeFile(card.url / "Audiobook fuer Mia/Kapitel 1.mp3", "von der Familie");
    const Contents onCard = contentsOf(card.url);

    EXPECT_EQ(errorOf([&] { apply(planned); }), aliasError("AUDIOB~1", "Audiobook fuer Mia"));
    EXPECT_EQ(contentsOf(card.url), onCard);
}

// The family renamed a folder on the card after the preview, and copied another that took its short name.
TEST_F(ShortName, APreviewsRemovalsAreCheckedBeforeTheFirstOfThem)
{
    makeFile(card.url / "AUDIOB~1/k.mp3", "von der Familie");
    makeFile(card.url / "Zum Entfernen/aus einem langen Pfad.mp3", "von der Familie");
    const LibrarySyncPreview planned = preview();
    asUser("cd '" + toText(card.url) + "' && mv AUDIOB~1 Alt");
    makeFile(card.url / "Audiobook fuer Mia/Kapitel 1.mp3", "von der Familie");
    const Contents onCard = contentsOf(card.url);

    EXPECT_EQ(errorOf([&] { apply(planned); }), aliasError("AUDIOB~1", "Audiobook fuer Mia"));
    EXPECT_EQ(contentsOf(card.url), onCard);
}

// The card gives the first of them the short name that the second one is.
TEST_F(ShortName, TwoNewEntriesThatTheCardWouldTakeForOneAreNeverMerged)
{
    const struct
    {
        QStringList files;
        QString name;
        QString entry;
        /// What the card holds after the refusal, beside what it had.
        Contents written;
    } cases[] = {
        {{"03/Ab c.mp3", "03/ABC~1.MP3"},
         "03/ABC~1.MP3",
         "03/Ab c.mp3",
         {{"03/", ""}, {"03/Ab c.mp3", "lang"}}},
        // The folder phase makes the shorter one first.
        {{"04/Ab c/1.mp3", "04/ABC~1/2.mp3"}, "04/ABC~1", "04/Ab c", {{"04/", ""}, {"04/Ab c/", ""}}},
    };
    for (const auto &[files, name, entry, written] : cases) {
        SCOPED_TRACE(name.toStdString());
        for (const QString &file : files)
            makeFile(content / file, "lang");
        const LibrarySyncPreview planned = preview();

        EXPECT_EQ(errorOf([&] { apply(planned); }), aliasError(name, entry));
        remount();
        Contents expected = synced;
        expected.insert(written.begin(), written.end());
        EXPECT_EQ(contentsOf(card.url), expected);
        EXPECT_EQ(errorOf([&] { preview(); }), aliasError(name, entry));

        removeItem(content / files.front().section('/', 0, 0));
        apply(preview());
        EXPECT_EQ(contentsOf(card.url), synced);
    }
}

// A profile may lie on a FAT drive too, which finds the card's "AUDIOB~1" for the profile's folder.
TEST_F(ShortName, ARecoveryIntoAProfileOnFATPutsNoTrackIntoAnotherFolder)
{
    const QString drivePartition = internalDisk + '1';
    partitionAsBought(internalDisk, "PROFILE");
    makeFileSystem(drivePartition, "mkfs.fat -F 32 -n PROFILE");
    const Path drive = scratch("Profilplatte");
    createDirectory(drive);
    mountAsRoot(drivePartition, drive, "uid=4242,gid=4242,shortname=mixed,utf8");
    await(library->createProfile("Auf FAT", {}, ChosenFolder::at(drive)));
    await(library->scanFinished());
    content = library->rootURL().value();
    makeFile(content / "Audiobook fuer Mia/Kapitel 1.mp3", "aus dem Profil");
    // Made in this order, the card's folders are both named as such.
    makeFile(card.url / "AUDIOB~1/Kapitel 2.mp3", "von der Karte");
    makeFile(card.url / "Audiobook fuer Mia/Kapitel 1.mp3", "aus dem Profil");
    const Contents inProfile = contentsOf(content);

    const LibrarySyncPreview planned = preview();
    const QString error = SyncError::shortNameInProfile("AUDIOB~1", "Audiobook fuer Mia").message();
    EXPECT_EQ(errorOf([&] { await(recoverMissingLocalFiles(*library, planned)); }), error);
    EXPECT_EQ(errorOf([&] { apply(planned); }), error);
    EXPECT_EQ(contentsOf(content), inProfile);
    EXPECT_EQ(readFile(card.url / "AUDIOB~1/Kapitel 2.mp3"), "von der Karte");
}

// A rename to "Ende " removed "02/Ende" first and then failed.
TEST_F(ShortName, NamesThatTheCardRefusesAreRefusedBeforeAnythingChanges)
{
    const auto refusal = [](const QString &path, const QString &reason) {
        return formatted(
            "„%1“ kann nicht auf die SD-Karte geschrieben werden, weil %2. Bitte benenne den Eintrag um.",
            path, reason);
    };
    const struct
    {
        QString name;
        QString reason;
        QString shown = name;
    } cases[] = {
        {"Ende ", "der Name mit einem Leerzeichen endet"},
        {"Ende .", "der Name mit einem Leerzeichen endet"},
        {"...", "ein Name nur aus Punkten dort nicht zulässig ist"},
        {"Ende?", "das Zeichen „?“ in Namen dort nicht zulässig ist"},
        {"Teil 1: Ende", "das Zeichen „:“ in Namen dort nicht zulässig ist"},
        {"Ende\x01", "Steuerzeichen in Namen dort nicht zulässig sind", "Ende[U+0001]"},
        // FAT would take this one, and show it as nothing.
        {"Ende\x7f", "Steuerzeichen in Namen dort nicht zulässig sind", "Ende[U+007F]"},
    };
    for (const auto &[name, reason, shown] : cases) {
        SCOPED_TRACE(name.toStdString());
        const LibrarySyncPreview before = preview();
        const QString path = "02/" + name;
        moveItem(content / "02/Ende", content / path);

        EXPECT_EQ(errorOf([&] { preview(); }), refusal("02/" + shown, reason));
        LibrarySyncPreview planned = before;
        planned.changes = {{path, LibrarySyncOperation::added}, {"02/Ende", LibrarySyncOperation::removed}};
        EXPECT_EQ(errorOf([&] { apply(planned); }), refusal("02/" + shown, reason));
        EXPECT_EQ(contentsOf(card.url), synced);

        moveItem(content / path, content / "02/Ende");
    }
    remount();
    EXPECT_EQ(contentsOf(card.url), synced);
    EXPECT_THAT(preview().changes, IsEmpty());
}

TEST_F(ShortName, TheSystemsOwnFilesAreNeverWrittenInAnySpelling)
{
    for (const char *file :
         {"THUMBS.DB", "01/thumbs.db.", "Desktop.INI", "SYSTEM VOLUME INFORMATION/IndexerVolumeGuid",
          "02/system volume information./WPSettings.dat", "01/._VERYLONGNAME.MP3"})
        makeFile(content / file, "aus dem Profil");

    EXPECT_THAT(preview().changes, IsEmpty());
    apply(preview());
    remount();
    EXPECT_EQ(contentsOf(card.url), synced);
    EXPECT_THAT(preview().changes, IsEmpty());
}

} // namespace
} // namespace brumelo::test
