/*
 * Runs the comparison and the transfer on two scratch folders, one standing for the profile and
 * one for the card, and checks what ends up in each. A comparison yields a plan, which then either
 * makes the card match the profile or copies into the profile what only the card has. Many tests
 * change a tree between planning and carrying out, because a plan must not be applied to something
 * it did not describe. Others inject errors and log flushes to check which data is on the medium
 * before a name is taken or an old file goes.
 */
#include "SyncFixtures.h"
#include "base/Text.h"
#include "library/files/Leftovers.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/FailingFileSystem.h"
#include "support/sync/AfterEachCopy.h"
#include "sync/card/SyncComparison.h"
#include "sync/card/SyncTransfer.h"

#include <mutex>
#include <set>
#include <thread>

#include <linux/magic.h>

namespace brumelo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Each test gets its own instance, so both trees start empty and the progress texts start blank.
// Tests that need a plan to go stale keep the result of preview() and pass it to performSync()
// themselves, since sync() plans afresh and would hide the staleness.
class SyncTrees : public testing::Test
{
protected:
    SyncTrees()
    {
        createDirectories(local);
        createDirectories(card);
    }

    // The last argument is an offset in seconds from a fixed moment, so two files can be given
    // equal or slightly different times whatever the clock says. Files made with plain makeFile()
    // get no such fixed time, so tests that depend on times use this helper.
    static void makeDated(const Path &path, const QByteArray &content, int second)
    {
        const auto time = std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000 + second));
        std::filesystem::last_write_time(makeFile(path, content), std::chrono::file_clock::from_sys(time));
    }

    // Puts the preview together from the comparison's four results and the card's path. The
    // comparison reports its progress to the same sink as the transfer, so its texts land in the
    // shared list too.
    LibrarySyncPreview preview()
    {
        LibrarySyncPreview result;
        result.targetURL = card;
        // The bindings go by position: changes to apply, leftovers, entries that stay on the card,
        // and names left out. The profile comes first in the call; swapping the two roots would
        // turn additions into removals.
        auto [changes, leftovers, kept, leftOut] = compareTrees(local, card, record);
        result.changes = std::move(changes);
        result.leftovers = std::move(leftovers);
        result.keptOnCard = std::move(kept);
        result.leftOut = std::move(leftOut);
        return result;
    }

    QStringList changes() { return summaryOf(preview().changes); }

    void sync()
    {
        const auto planned = preview();
        // Drops the texts that the comparison just recorded, so that afterwards the list holds
        // only the steps of the transfer. Tests that call performSync() or performRecovery()
        // directly and check the texts must clear the list themselves.
        texts.clear();
        performSync(planned, local, record);
    }

    const Path local = scratch("profile");
    const Path card = scratch("card");
    QStringList texts;
    // Captures this and writes to the list declared just above, so a test can read the texts as
    // soon as the call returns.
    const ProgressSink record = [this](const QString &text) { texts << text; };
};

// Covers a file where the other side has a folder (05), a size difference (note), and entries that
// must not show up at all, such as the trash folder or the name file in the root. The same name
// file inside folder 2 is an ordinary file and is synced.
TEST_F(SyncTrees, ChangesAreClassifiedCountedAndOrdered)
{
    for (const char *path :
         {"10/a", "2/a", "05/001.mp3", ".brumelo-manager.json", "2/.brumelo-manager.json", "2/._a"})
        makeFile(local / path);
    for (const char *path :
         {"05", "07/001.mp3", "07/002.mp3", ".Trash-1000/x", "System Volume Information/x"})
        makeFile(card / path);
    makeFile(local / "note", "long");
    makeFile(card / "note", "longer");

    const LibrarySyncPreview result = preview();

    // Updates come first, then additions, then removals. Within a group, names sort by number, so
    // 2 stands before 05 and 05 before 10, where plain text order would give 05, 10, 2.
    EXPECT_THAT(summaryOf(result.changes),
                ElementsAre("~05/", "~note", "+2/", "+2/.brumelo-manager.json", "+2/a", "+05/001.mp3", "+10/",
                            "+10/a", "-07/", "-07/001.mp3", "-07/002.mp3"));
    // Only note counts as a changed file, because 05/ is a folder in the profile. The four local
    // files are 2/.brumelo-manager.json, 2/a, 05/001.mp3 and 10/a. The removal count includes
    // folders: 07/ and its two tracks make three.
    EXPECT_EQ(result.changedFileCount(), 1);
    EXPECT_EQ(result.localOnlyFileCount(), 4);
    EXPECT_EQ(result.cardOnlyFileCount(), 2);
    EXPECT_EQ(result.removalCount(), 3);
}

// Each pair has equal sizes, so only time and content can tell them apart. One second of
// difference passes as equal without reading; two seconds lead to a look at the content, which
// clears "touched" and convicts "edited.mp3".
TEST_F(SyncTrees, ContentIsReadOnlyWhereSizeAndTimeDoNotDecide)
{
    makeDated(local / "same time", "one", 0);
    makeDated(card / "same time", "one", 1);
    makeDated(local / "touched", "four", 10);
    makeDated(card / "touched", "four", 12);
    makeDated(local / "edited.mp3", "right", 20);
    makeDated(card / "edited.mp3", "wrong", 22);

    EXPECT_THAT(changes(), ElementsAre("~edited.mp3"));
    // The totals prove what was read: "1 von 2" and "2 von 2" name the two pairs that are two
    // seconds apart, and "same time" never appears.
    EXPECT_THAT(texts, ElementsAre("Lokales Profil: Prüfe Dateiinformationen (1 Datei)",
                                   "SD-Karte: Prüfe Dateiinformationen (1 Datei)",
                                   "Prüfe Dateiinhalte (1 von 2): edited.mp3",
                                   "Prüfe Dateiinhalte (2 von 2): touched"));
}

// Both tracks have five bytes and the same time, so size and time cannot show that one now bears
// the other's name. The comparison has to notice this case and look at the content.
TEST_F(SyncTrees, TracksOfOneSizeAndTimeCannotSwapUnseen)
{
    makeDated(local / "01/001.mp3", "first", 0);
    makeDated(local / "01/002.mp3", "other", 0);
    sync();
    EXPECT_THAT(changes(), IsEmpty());

    moveItem(local / "01/001.mp3", local / "01/swap");
    moveItem(local / "01/002.mp3", local / "01/001.mp3");
    EXPECT_THAT(changes(), ElementsAre("~01/001.mp3", "+01/swap", "-01/002.mp3"));

    // Now the profile has a single file left in the folder and only the card still holds two of
    // the same size and time. The swap must be found from that side as well.
    removeItem(local / "01/swap");
    EXPECT_THAT(changes(), ElementsAre("~01/001.mp3", "-01/002.mp3"));
}

// Tracks lose their embedded pictures on the way to the card. A card file identical to the
// profile's, picture included, therefore counts as outdated although size, time and content all
// match.
TEST_F(SyncTrees, TracksArriveWithoutPicturesAndWithTheirTime)
{
    makeDated(local / "01/001.MP3", taggedMP3({}, coverImage()), 0);
    makeDated(card / "01/001.MP3", taggedMP3({}, coverImage()), 0);
    EXPECT_THAT(changes(), ElementsAre("~01/001.MP3"));

    sync();

    EXPECT_EQ(readFile(card / "01/001.MP3"), taggedMP3({}));
    EXPECT_EQ(fileInfo(card / "01/001.MP3")->modified, fileInfo(local / "01/001.MP3")->modified);
    // A time one minute off forces a look at the content. That must be compared with the track as
    // it would arrive, without its picture; compared with the profile's raw bytes, this track
    // would be copied at every sync.
    makeDated(card / "01/001.MP3", taggedMP3({}), 60);
    EXPECT_THAT(changes(), IsEmpty());
}

// In the profile 05 is a folder and 06 a file; on the card it is the other way round. What lies
// inside a folder must go before a file can take its place, and a folder must exist before
// anything is copied into it.
TEST_F(SyncTrees, SyncRemovesThenCreatesThenCopies)
{
    for (const char *path : {"05/001.mp3", "06"})
        makeFile(local / path);
    for (const char *path : {"05", "06/x", ".brumelo-manager.json"})
        makeFile(card / path);

    sync();

    // Folder 06 has no step of its own: its content is removed in step 1, and the folder gives way
    // when the file 06 is copied in step 3.
    EXPECT_THAT(texts, ElementsAre("Entferne 06/x (1 von 4)…", "Erstelle Ordner 05 (2 von 4)…",
                                   "Kopiere 06 (3 von 4)…", "Kopiere 05/001.mp3 (4 von 4)…"));
    EXPECT_THAT(treeOf(card), ElementsAre(".brumelo-manager.json", "05/", "05/001.mp3", "06"));
}

// Names that differ only in case, or in composed and decomposed letters, mean one entry to the
// comparison. An existing entry keeps the spelling of the side it is on, so 0001.MP3 gets new
// content but not a new name.
TEST_F(SyncTrees, SpellingsOfOneNameNeverBecomeTwins)
{
    makeFile(local / "mp3/0001.mp3", "new version");
    makeFile(local / "mp3/0002.mp3");
    makeFile(local / "Ba\u0308r/a");
    makeFile(card / "MP3/0001.MP3", "old");
    makeFile(card / "MP3/0003.mp3");
    makeFile(card / "B\u00e4r/a");
    EXPECT_THAT(changes(), ElementsAre("~mp3/0001.mp3", "+mp3/0002.mp3", "-MP3/0003.mp3"));

    // The recovery brings 0003.mp3 into the profile's existing folder mp3 instead of creating a
    // second one named MP3. The sync after it plans again, so that track is no longer listed for
    // removal.
    EXPECT_EQ(performRecovery(preview(), local, record), 1);
    sync();

    EXPECT_THAT(treeOf(local / "mp3"), ElementsAre("0001.mp3", "0002.mp3", "0003.mp3"));
    EXPECT_THAT(treeOf(card / "MP3"), ElementsAre("0001.MP3", "0002.mp3", "0003.mp3"));
    EXPECT_EQ(readFile(card / "MP3/0001.MP3"), "new version");
    EXPECT_THAT(changes(), IsEmpty());

    // Two entries in one folder that differ only in case would fall on a single name on the card,
    // so the comparison refuses. The difference is visible here, so the message leaves out the
    // code points.
    makeFile(local / "mp3/0002.MP3");
    EXPECT_THAT(
        errorOf([&] { preview(); }),
        testing::AllOf(HasText("unterscheiden sich nur in der Schreibweise"), Not(HasText(" als U+"))));
    // Has to go before the next case, or its clash would be a second reason for the comparison to
    // fail.
    removeItem(local / "mp3/0002.MP3");

    // Two names that look the same say how each writes what differs.
    makeFile(local / "B\u00e4r \u00e4/b");
    // The last letter is the same composed one in both names; only the first one differs. The
    // message must therefore explain a single letter, not both.
    makeFile(local / "Ba\u0308r \u00e4/b");
    const QString composedOne = "„B\u00e4r \u00e4“ (ä als U+00E4)";
    const QString decomposedOne = "„Ba\u0308r \u00e4“ (ä als U+0061 U+0308)";
    const QString inProfile = " im lokalen Profil unterscheiden sich nur in der Schreibweise";
    // Directory order is not specified, so either of the two names may be met first and both
    // orders are accepted.
    EXPECT_THAT(errorOf([&] { preview(); }),
                testing::AnyOf(HasText(composedOne + " und " + decomposedOne + inProfile),
                               HasText(decomposedOne + " und " + composedOne + inProfile)));
    removeItem(local / "Ba\u0308r \u00e4");

    // The same on the card is renamed there.
    makeFile(card / "B\u00e4r \u00e4/b");
    makeFile(card / "Ba\u0308r \u00e4/b");
    EXPECT_THAT(
        errorOf([&] { preview(); }),
        HasText("auf der SD-Karte unterscheiden sich nur in der Schreibweise und können nicht sicher "
                "synchronisiert werden. Bitte benenne einen der beiden Einträge auf der SD-Karte um."));
}

// FAT keeps "Ende." as "Ende"; the real file system's part is in tests/system.
TEST_F(SyncTrees, NamesEndingInADotAreTakenAsTheCardKeepsThem)
{
    makeDated(local / "02/Ende.", "same", 0);
    makeDated(card / "02/Ende", "same", 0);
    makeFile(local / "H\u00f6rspiel./a", "new version");
    makeFile(card / "H\u00f6rspiel/a", "old");
    // Only the track with other content is listed, under the profile's spelling with the dot.
    // Ende. and Ende match and need nothing.
    EXPECT_THAT(changes(), ElementsAre("~H\u00f6rspiel./a"));

    // Side by side in the profile, the two would need the same name on the card, so they are
    // refused like names that differ only in case.
    makeFile(local / "02/Ende");
    EXPECT_THAT(errorOf([&] { preview(); }),
                HasText("„02/Ende“ und „02/Ende.“ im lokalen Profil unterscheiden sich nur"));
}

// A rename to "Ende " would otherwise remove "Ende" first and then fail.
TEST_F(SyncTrees, NamesThatTheCardRefusesAreRefusedBeforeAnythingChanges)
{
    makeFile(card / "02/Ende", "card");
    const auto refusal = [](const QString &path, const QString &reason) {
        return formatted(
            "„%1“ kann nicht auf die SD-Karte geschrieben werden, weil %2. Bitte benenne den Eintrag um.",
            path, reason);
    };
    // Each row holds the path to create, the part that the message names, and the reason. The two
    // differ where a folder is at fault, as the message then names the folder and not the track in
    // it, and where an invisible character is spelled out. "Ende ." is refused for its blank,
    // which ends the name once the dot is dropped.
    const struct
    {
        QString path;
        QString refused;
        QString reason;
    } cases[] = {
        {"02/Ende ", "02/Ende ", "der Name mit einem Leerzeichen endet"},
        {"02/Ende .", "02/Ende .", "der Name mit einem Leerzeichen endet"},
        {"Ende /001.mp3", "Ende ", "der Name mit einem Leerzeichen endet"},
        {"02/...", "02/...", "ein Name nur aus Punkten dort nicht zulässig ist"},
        {"02/Frage?", "02/Frage?", "das Zeichen „?“ in Namen dort nicht zulässig ist"},
        {"02/Teil 1: Anfang", "02/Teil 1: Anfang", "das Zeichen „:“ in Namen dort nicht zulässig ist"},
        {"02/\u201eA\\B\u201c", "02/\u201eA\\B\u201c", "das Zeichen „\\“ in Namen dort nicht zulässig ist"},
        // Invisible, so each is shown by its code point; DEL as well as the others.
        {"02/Tab\tEnde", "02/Tab[U+0009]Ende", "Steuerzeichen in Namen dort nicht zulässig sind"},
        {"02/Ende\x7f", "02/Ende[U+007F]", "Steuerzeichen in Namen dort nicht zulässig sind"},
        {"02/Ende\u0085", "02/Ende[U+0085]", "Steuerzeichen in Namen dort nicht zulässig sind"},
    };
    for (const auto &[path, refused, reason] : cases) {
        makeFile(local / path, "profile");
        EXPECT_EQ(errorOf([&] { preview(); }), refusal(refused, reason)) << path.toStdString();

        // A preview made before the rename, applied after it.
        LibrarySyncPreview planned{
            .targetURL = card,
            .changes = {{path, LibrarySyncOperation::added}, {"02/Ende", LibrarySyncOperation::removed}}};
        // This plan was written by hand and skipped the comparison's check, so the transfer has to
        // check the names itself. It must do so before its first step, because the plan also
        // removes 02/Ende and removals come first.
        EXPECT_EQ(errorOf([&] { performSync(planned, local, record); }), refusal(refused, reason))
            << path.toStdString();
        EXPECT_THAT(treeOf(card), ElementsAre("02/", "02/Ende"));
        // Removes the whole profile, so that the next row's name is the only one that can be
        // refused.
        removeItem(local);
    }

    // Leading blanks and dots are allowed, and so are final dots, which FAT drops.
    for (const char *path : {" Anfang", ".versteckt", "Ende.."})
        makeFile(local / path);
    EXPECT_NO_THROW(preview());
}

// On the card these are the name file and a system's file; the sync neither replaces nor removes them.
TEST_F(SyncTrees, NamesThatTheCardKeepsAsItsOwnFilesAreLeftAlone)
{
    makeFile(card / ".Brumelo-Manager.json", "card");
    makeFile(card / "Thumbs.db", "card");
    for (const char *name :
         {".brumelo-manager.json.", ".BRUMELO-MANAGER.JSON", "Thumbs.db.", "THUMBS.DB",
          "SYSTEM VOLUME INFORMATION/IndexerVolumeGuid", "Desktop.INI", "._A.", ".TRASH-1000/x"}) {
        // Each name matches a reserved one only after ignoring case, a final dot or both. Taken as
        // ordinary files, some of them would overwrite the card's own files, since the card treats
        // the names as the same.
        const Path file = makeFile(local / name, "profile");
        EXPECT_THAT(changes(), IsEmpty()) << name;
        sync();
        removeItem(file);
    }
    EXPECT_THAT(treeOf(card), ElementsAre(".Brumelo-Manager.json", "Thumbs.db"));
    EXPECT_EQ(readFile(card / ".Brumelo-Manager.json"), "card");
    EXPECT_EQ(readFile(card / "Thumbs.db"), "card");

    // The name file is special only in the root. One folder further down the same name is synced,
    // and with its final dot as the profile writes it.
    makeFile(local / "01/.brumelo-manager.json.");
    EXPECT_THAT(changes(), ElementsAre("+01/", "+01/.brumelo-manager.json."));
}

// A profile made empty has no announcements, and the family no other copy of the card's.
TEST_F(SyncTrees, TheCardsAnnouncementsStayUntilTheProfileHoldsSome)
{
    // An empty folder counts like a missing one: the profile has mp3 without content and no Advert
    // at all, and the card's files stay in both cases. The folder 07 is an ordinary one and goes.
    createDirectory(local / "mp3");
    makeFile(local / "01/001.mp3");
    for (const char *path : {"MP3/0001.mp3", "MP3/de/0002.mp3", "Advert/0001.mp3", "07/001.mp3"})
        makeFile(card / path, path);

    const LibrarySyncPreview planned = preview();
    EXPECT_THAT(summaryOf(planned.changes), ElementsAre("+01/", "+01/001.mp3", "-07/", "-07/001.mp3"));
    EXPECT_THAT(summaryOf(planned.keptOnCard),
                ElementsAre("-Advert/", "-Advert/0001.mp3", "-MP3/0001.mp3", "-MP3/de/", "-MP3/de/0002.mp3"));
    // Kept entries do not count as removals, so only 07/ and its track do. Of the five kept
    // entries, the two folders Advert/ and MP3/de/ are not counted as files, which leaves three.
    EXPECT_EQ(planned.removalCount(), 2);
    EXPECT_EQ(planned.keptFileCount(), 3);
    sync();
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "Advert/", "Advert/0001.mp3", "MP3/",
                                          "MP3/0001.mp3", "MP3/de/", "MP3/de/0002.mp3"));
    EXPECT_EQ(readFile(card / "MP3/0001.mp3"), "MP3/0001.mp3");

    // Nor does a folder of the profile take an announcement's place, with its empty folders.
    createDirectories(local / "mp3/0001.mp3/de");
    EXPECT_THAT(changes(), IsEmpty());
    sync();
    EXPECT_EQ(readFile(card / "MP3/0001.mp3"), "MP3/0001.mp3");
    removeItem(local / "mp3/0001.mp3");

    // Kept entries are open to recovery although they are not among the changes. The three files
    // go into the profile's existing mp3 folder and a new Advert folder.
    EXPECT_EQ(performRecovery(preview(), local, record), 3);
    EXPECT_THAT(treeOf(local), ElementsAre("01/", "01/001.mp3", "Advert/", "Advert/0001.mp3", "mp3/",
                                           "mp3/0001.mp3", "mp3/de/", "mp3/de/0002.mp3"));

    // Where the profile holds them, they are synced as any other file.
    removeItem(local / "mp3/0001.mp3");
    removeItem(local / "Advert/0001.mp3");
    // Each folder is judged by itself. The profile still has mp3/de/0002.mp3, so the missing
    // 0001.mp3 is a real removal; Advert is empty again, so the card's file there stays.
    const LibrarySyncPreview later = preview();
    EXPECT_THAT(summaryOf(later.changes), ElementsAre("-MP3/0001.mp3"));
    EXPECT_THAT(summaryOf(later.keptOnCard), ElementsAre("-Advert/0001.mp3"));
    sync();
    EXPECT_THAT(treeOf(card / "MP3"), ElementsAre("de/", "de/0002.mp3"));
}

// A file manager leaves hidden files in a folder, and a family can make a file of the folder's name. The
// latter cannot take the folder's place on the card while the announcements stay, nor the card's
// announcements the file's in the profile.
TEST_F(SyncTrees, NeitherAHiddenFileNorAFileOfTheFoldersNameIsAnAnnouncementOfItsOwn)
{
    // The last number is how many files a recovery can take. With only a hidden file in mp3 the
    // announcement can be copied beside it; where a file bears the folder's name there is nowhere
    // to put it, so the number is 0.
    const struct
    {
        const char *inProfile;
        QStringList changes;
        int recovered;
    } cases[] = {
        {"mp3/.directory", {"+01/", "+01/001.mp3", "+mp3/.directory"}, 1},
        {"mp3", {"+01/", "+01/001.mp3"}, 0},
        {"MP3", {"+01/", "+01/001.mp3"}, 0},
    };
    for (const auto &[inProfile, changes, recovered] : cases) {
        SCOPED_TRACE(inProfile);
        // Both trees are rebuilt for each row, since the previous one left its synced and
        // recovered files behind.
        for (const Path &root : {local, card}) {
            removeItem(root);
            createDirectories(root);
        }
        makeFile(local / inProfile, "[Desktop Entry]");
        makeFile(local / "01/001.mp3");
        makeFile(card / "mp3/0001.mp3", "Ansage");

        const LibrarySyncPreview planned = preview();
        EXPECT_EQ(summaryOf(planned.changes), changes);
        EXPECT_THAT(summaryOf(planned.keptOnCard), ElementsAre("-mp3/0001.mp3"));
        EXPECT_EQ(planned.removalCount(), 0);
        EXPECT_EQ(planned.changedFileCount(), 0);
        sync();
        EXPECT_TRUE(isDirectory(card / "mp3"));
        EXPECT_EQ(readFile(card / "mp3/0001.mp3"), "Ansage");

        // The sheet offers the recovery only where it takes something.
        EXPECT_EQ(planned.recoverableFileCount(), recovered);
        // The profile's file that cannot go to the card is reported in its own spelling, in
        // exactly the rows where the recovery takes nothing.
        EXPECT_EQ(planned.leftOut, recovered == 0 ? QStringList{inProfile} : QStringList{});
        EXPECT_EQ(performRecovery(preview(), local, record), recovered);
        EXPECT_EQ(readFile(local / inProfile), "[Desktop Entry]");
    }
}

// Three obstacles: a file named 05 where the card has a folder, a track that appears under another
// spelling after the preview, and an empty folder. Only 08/001.mp3 is copied; the empty folder 09
// is created but not counted.
TEST_F(SyncTrees, RecoveryNeverReplacesWhatTheProfileHas)
{
    makeFile(local / "05");
    for (const char *path : {"05/deep/001.mp3", "08/001.mp3", "08/002.mp3"})
        makeDated(card / path, "card", 0);
    createDirectory(card / "09");
    const auto planned = preview();
    // Added after planning, so the plan still lists 08/002.mp3 as missing. The recovery has to
    // look again before it copies, and must ignore case when it does.
    makeFile(local / "08/002.MP3", "added meanwhile");
    texts.clear();

    EXPECT_EQ(performRecovery(planned, local, record), 1);

    EXPECT_THAT(treeOf(local), ElementsAre("05", "08/", "08/001.mp3", "08/002.MP3", "09/"));
    EXPECT_EQ(readFile(local / "08/002.MP3"), "added meanwhile");
    EXPECT_EQ(fileInfo(local / "08/001.mp3")->modified, fileInfo(card / "08/001.mp3")->modified);
    // The blocked tracks are passed over without a progress text, so a single step is reported.
    EXPECT_THAT(texts, ElementsAre("Ergänze 08/001.mp3 (1 von 3)…"));
}

TEST_F(SyncTrees, RecoveryFlushesEachFolderThatItChangedOrTheWholeFileSystemOnFat)
{
    for (const unsigned long type : {MSDOS_SUPER_MAGIC, XFS_SUPER_MAGIC}) {
        SCOPED_TRACE(type == MSDOS_SUPER_MAGIC ? "FAT" : "journal");
        // The test does not create this folder, so the recovery has to. The checks below start at
        // its parent, because the new folder's own entry must be flushed as well or the whole
        // profile could vanish in a power cut.
        const Path profile = scratch("recovered") / std::to_string(type);
        for (const char *path : {"08/001.mp3", "09/deep/002.mp3", "003.mp3"})
            makeFile(card / path, "card");
        const auto planned = preview();
        const ReportedFileSystem reported(type);
        // Returning 0 lets each operation through; the object is here for its log of flushes and
        // changes. Other tests return EIO from the same callback to make an operation fail.
        const FailingFileSystem logged([](const Path &) { return 0; });
        // Taken right before the call, so the comparison below does not depend on flushes that
        // were counted earlier.
        const int volumeFlushes = FailingFileSystem::volumeFlushes();

        EXPECT_EQ(performRecovery(planned, profile, record), 3);

        if (type == MSDOS_SUPER_MAGIC) {
            EXPECT_TRUE(FailingFileSystem::isFlushedWhole(profile.parent_path()));
        } else {
            EXPECT_EQ(FailingFileSystem::volumeFlushes(), volumeFlushes);
            EXPECT_THAT(FailingFileSystem::unflushedFolders(profile.parent_path()), IsEmpty());
        }
    }
}

TEST_F(SyncTrees, ARecoveryTakenBackFlushesTheRemovalsOfItsCopiesAndFolders)
{
    for (const char *path : {"08/001.mp3", "09/deep/002.mp3", "003.mp3"})
        makeFile(card / path, "card");
    makeFile(local / "01/001.mp3", "profile");
    const auto planned = preview();
    const ReportedFileSystem reported(XFS_SUPER_MAGIC);
    const FailingFileSystem logged([](const Path &) { return 0; });

    // The last argument throws an I/O error out of the recovery, which must then undo its work.
    // The copies and the folders made for them have to go, while the profile's own 01/001.mp3
    // stays.
    EXPECT_FALSE(errorOf([&] {
                     performRecovery(planned, local, record, {},
                                     [] { throw FileError(Path("card"), QString(), EIO); });
                 }).isEmpty());

    EXPECT_THAT(treeOf(local), ElementsAre("01/", "01/001.mp3"));
    // Or a cut brings the copies back, though the error said that nothing came of the recovery.
    EXPECT_THAT(FailingFileSystem::unflushedFolders(local.parent_path()), IsEmpty());
}

TEST_F(SyncTrees, AFullCardKeepsTheOldFileAndNoLitter)
{
    makeFile(local / "01/001.mp3", QByteArray(100'000, 'n'));
    makeFile(card / "01/001.mp3", "old");

    const QString failure = errorOf([&] {
        // The track needs 100,000 bytes and the limit is half of that, so the write fails
        // part-way. The limit lives inside the lambda and is lifted before the card is examined.
        const FileSizeLimit full(50'000);
        sync();
    });

    EXPECT_THAT(failure, HasText("„001.mp3“ konnte nicht gesichert werden."));
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3"));
    EXPECT_EQ(readFile(card / "01/001.mp3"), "old");
}

// With a failing flush the transfer cannot know that a copy's data has arrived. It must give up
// while the old track still has its name, and must clear away its working files, or the second
// round would find other content on the card.
TEST_F(SyncTrees, NoCopyTakesItsNameBeforeItsDataIsOnTheCard)
{
    makeFile(local / "01/001.mp3", "new");
    makeFile(local / "01/002.mp3");
    makeFile(card / "01/001.mp3", "old");

    for (const unsigned long type : {MSDOS_SUPER_MAGIC, XFS_SUPER_MAGIC}) {
        SCOPED_TRACE(type == MSDOS_SUPER_MAGIC ? "FAT" : "journal");
        const ReportedFileSystem reported(type);
        // Flushes reach the callback with an empty path, so this fails them on both kinds of file
        // system and lets operations on named files pass.
        const FailingFileSystem pulledCard([](const Path &path) { return path.empty() ? EIO : 0; });
        EXPECT_THAT(errorOf([&] { sync(); }), HasText("Lese- oder Schreibfehler"));

        EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3"));
        EXPECT_EQ(readFile(card / "01/001.mp3"), "old");
    }
}

/// An old file of the card's, under the working name it takes when its successor takes its name.
bool isFormerTrack(const Path &path)
{
    // Relies on the tests writing "card" into old tracks and "profile" into new ones, since both
    // can bear a working name. The name is checked first, so other files are not read.
    return isWorkingName(fileName(path)) && readFile(path) == "card";
}

// The kernel's writeback of a FAT card, busy with copies that wait unflushed, may write the folders
// between a rename and the renamed file's own entry: the new name would reach the medium empty.
TEST_F(SyncTrees, OnFatNoCopyTakesItsNameWhileAnotherWaitsUnflushed)
{
    for (const char *path : {"01/001.mp3", "02/001.mp3", "03/001.mp3"})
        makeFile(local / path, "profile");
    const auto planned = preview();
    const ReportedFileSystem fat(MSDOS_SUPER_MAGIC);
    std::mutex mutex;
    std::set<QString> unflushed;
    QStringList renamedTooSoon;
    int flushesSeen = 0;
    // Keeps track of which folders hold a copy written since the last flush of the volume. An
    // operation on a working name while that set is not empty is a rename that came too soon. The
    // mutex is needed because copies and flushes may report from different threads.
    const FailingFileSystem logged([&](const Path &path) {
        const std::scoped_lock lock(mutex);
        // An empty path alone does not prove a flush of the whole volume, so the counter must also
        // have grown since the last look. The exchange stores the new count for the next call.
        if (path.empty()
            && FailingFileSystem::volumeFlushes()
                   > std::exchange(flushesSeen, FailingFileSystem::volumeFlushes()))
            unflushed.clear();
        else if (isWorkingName(fileName(path)) && !unflushed.empty())
            renamedTooSoon << formatted("%1 while %2 waited", fileName(path.parent_path()),
                                        QStringList(unflushed.begin(), unflushed.end()).join(", "));
        return 0;
    });
    // The first copy outlasts the writer's pause before its first flush, and the second is written once
    // that flush has begun.
    int flushesBefore = 0;
    bool isFlushBetween = false;
    const AfterEachCopy written([&](const Path &copy) {
        const QString folder = fileName(copy.parent_path());
        if (folder == "01") {
            flushesBefore = FailingFileSystem::volumeFlushes();
            // Long enough for the writer to stop waiting for further copies and to begin a flush
            // with only the first one done.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        // Holds back the second copy until the flush counter moves. The wait ends after 60,000
        // looks of one millisecond, so a flush that never comes fails the test instead of hanging
        // it.
        for (int look = 0;
             folder == "02" && FailingFileSystem::volumeFlushes() == flushesBefore && look < 60'000; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        isFlushBetween =
            isFlushBetween || (folder == "02" && FailingFileSystem::volumeFlushes() > flushesBefore);
        // Locked only after the waiting. The other callback takes the same mutex during a flush,
        // so holding it through the loop could block the very flush that the loop waits for.
        const std::scoped_lock lock(mutex);
        unflushed.insert(folder);
    });

    performSync(planned, local, record);

    // Without a flush between the copies the critical situation never arose, and an empty list of
    // early renames would prove nothing.
    ASSERT_TRUE(isFlushBetween) << "No flush began between the copies.";
    EXPECT_THAT(renamedTooSoon, IsEmpty());
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "02/", "02/001.mp3", "03/", "03/001.mp3"));
}

// On a disk with a journal, a flush of the whole file system would wait for every other program's writes.
TEST_F(SyncTrees, SyncFlushesWhatItChangedOrTheWholeCardOnFat)
{
    for (const unsigned long type : {MSDOS_SUPER_MAGIC, XFS_SUPER_MAGIC}) {
        SCOPED_TRACE(type == MSDOS_SUPER_MAGIC ? "FAT" : "journal");
        for (const Path &root : {card, local}) {
            removeItem(root);
            createDirectory(root);
        }
        for (const char *path :
             {"01/001.mp3", "02/001.mp3", "02/002.mp3", "05/009.mp3", "07/001.mp3", "07/002.mp3"})
            makeFile(card / path, "card");
        // A working file left by an interrupted sync, which this sync has to clear away. Its
        // content is not "card", so the check for old tracks below does not take it for one.
        makeFile(card / "02/.brumelo-sync-0B7E5F9A-5D1C-4B0E-9C3F-2A6D8E4F1B70.tmp", "cut short");
        for (const char *path : {"01/001.mp3", "01/002.mp3", "02/001.mp3", "03/deep/001.mp3"})
            makeFile(local / path, "profile");
        createDirectories(local / "04/empty");
        createDirectory(local / "05");
        const auto planned = preview();
        const ReportedFileSystem reported(type);
        // An old file that took a working name goes only once the name that replaced it is on the card.
        QStringList removedTooSoon;
        // Looks at the moment an old track is touched under its working name: the folder entry
        // that gives its name to the successor must already be flushed, or a cut could leave
        // neither of the two.
        const FailingFileSystem logged([&](const Path &path) {
            if (isFormerTrack(path) && !FailingFileSystem::isEntryFlushed(path.parent_path()))
                removedTooSoon << fileName(path.parent_path());
            return 0;
        });
        const int volumeFlushes = FailingFileSystem::volumeFlushes();

        performSync(planned, local, record);

        EXPECT_THAT(removedTooSoon, IsEmpty());

        EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "01/002.mp3", "02/", "02/001.mp3", "03/",
                                              "03/deep/", "03/deep/001.mp3", "04/", "04/empty/", "05/"));
        if (type == MSDOS_SUPER_MAGIC) {
            EXPECT_TRUE(FailingFileSystem::isFlushedWhole(card));
            // The rest holds for a file system with a journal only, where the transfer must flush
            // single files and folders and leave the volume as a whole alone.
            continue;
        }
        EXPECT_EQ(FailingFileSystem::volumeFlushes(), volumeFlushes);
        EXPECT_THAT(FailingFileSystem::unflushedFolders(card), IsEmpty());
        int flushedCopies = 0;
        for (const auto &[kind, path] : FailingFileSystem::events())
            flushedCopies += kind == FailingFileSystem::Event::flushed && isWorkingName(fileName(path));
        // One flush for each of the four tracks in the profile, each made while the copy still had
        // its working name and so before it replaced anything.
        EXPECT_EQ(flushedCopies, 4);
    }
}

// After a failure the old files go as well, once their successors' names are on the medium.
TEST_F(SyncTrees, AfterAFailureAnOldFileGoesOnlyOnceItsSuccessorsNameIsFlushed)
{
    makeFile(card / "01/001.mp3", "card");
    for (const char *path : {"01/001.mp3", "02/001.mp3"})
        makeFile(local / path, "profile");
    const auto planned = preview();
    const ReportedFileSystem journal(XFS_SUPER_MAGIC);
    QStringList removedTooSoon;
    bool isRefused = false;
    const FailingFileSystem failing([&](const Path &path) {
        if (isFormerTrack(path) && !FailingFileSystem::isEntryFlushed(path.parent_path()))
            removedTooSoon << fileName(path.parent_path());
        // The second copy cannot take its name.
        const bool isSecondCopy = isWorkingName(fileName(path)) && fileName(path.parent_path()) == "02";
        // Fails only the first operation on a working file in folder 02. The flag is set by that
        // operation alone, because the condition stops earlier for other paths, so the clean-up
        // that follows can still remove the file.
        return isSecondCopy && !std::exchange(isRefused, true) ? EIO : 0;
    });

    EXPECT_THAT(errorOf([&] { performSync(planned, local, record); }), HasText("Lese- oder Schreibfehler"));

    EXPECT_THAT(removedTooSoon, IsEmpty());
    // The first track had already been replaced and stays so; the failure does not roll it back.
    // Folder 02 was created before the copies and remains, empty and without a working file.
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "02/"));
    EXPECT_EQ(readFile(card / "01/001.mp3"), "profile");
}

// FAT writes a name without its file's clusters and size: a card pulled after the error must not
// hold an added track, or an old one that took its name back, empty.
TEST_F(SyncTrees, OnFatARefusedNameLeavesTheNamesTakenOrGivenBackBeforeItOnTheCard)
{
    // An added track takes its name before the refused one; an old track takes its name back.
    for (const bool isReplaced : {false, true}) {
        SCOPED_TRACE(isReplaced ? "replaced" : "added");
        for (const Path &root : {card, local}) {
            removeItem(root);
            createDirectory(root);
        }
        // With an old track in folder 02 the refused rename must give that track its name back.
        // Without one, the folder simply stays empty, and the added 01/001.mp3 is the name that
        // has to survive.
        if (isReplaced)
            makeFile(card / "02/001.mp3", "card");
        for (const char *path : {"01/001.mp3", "02/001.mp3"})
            makeFile(local / path, "profile");
        const auto planned = preview();
        const ReportedFileSystem fat(MSDOS_SUPER_MAGIC);
        bool isRefused = false;
        const FailingFileSystem failing([&](const Path &path) {
            const bool isSecondCopy = isWorkingName(fileName(path)) && fileName(path.parent_path()) == "02";
            return isSecondCopy && !std::exchange(isRefused, true) ? EIO : 0;
        });

        EXPECT_THAT(errorOf([&] { performSync(planned, local, record); }),
                    HasText("Lese- oder Schreibfehler"));

        // The error must not skip the final flush: names taken or given back since the last one
        // would otherwise be on the medium without their data.
        EXPECT_TRUE(FailingFileSystem::isFlushedWhole(card));
        if (isReplaced)
            EXPECT_EQ(readFile(card / "02/001.mp3"), "card");
        else
            EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "02/"));
    }
}

TEST_F(SyncTrees, AMissingProfileFolderNeverEmptiesTheCard)
{
    makeFile(card / "01/001.mp3");
    removeItem(local);

    // To the comparison a missing profile looks like an empty one, so it plans to remove
    // everything on the card. The protection lies in the transfer, which refuses to start without
    // the profile's folder.
    EXPECT_THAT(changes(), ElementsAre("-01/", "-01/001.mp3"));
    EXPECT_EQ(errorOf([&] { sync(); }), textOf(LibraryError::invalidSyncTarget));

    const auto whileMissing = preview();
    // The recovery creates the profile again, so the check for a missing folder no longer stops
    // the old plan. That plan would still remove the track just recovered, and it is refused
    // because the profile has changed since.
    EXPECT_EQ(performRecovery(whileMissing, local, record), 1);
    EXPECT_THAT(errorOf([&] { performSync(whileMissing, local, record); }),
                HasText("Profil hat sich seit der Vorschau geändert"));
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3"));
}

// A card copied for a second box has the previewed card's volume UUID, and other tracks under the
// names that the preview lists.
TEST_F(SyncTrees, ACardThatOnlyLooksLikeThePreviewedOneIsLeftAsItIs)
{
    makeFile(local / "01/001.mp3", "neue Aufnahme");
    makeFile(local / "02/001.mp3", "neu");
    // Starts from an empty card for each variant, with fixed times so that the preview's record of
    // size and time is the same in each round.
    const auto makeCard = [&] {
        removeItem(card);
        makeDated(card / "01/001.mp3", "alt", 0);
        makeDated(card / "07/001.mp3", "nur auf der Karte", 0);
    };
    // Each variant alters the card after the preview in a way that size, time or kind of entry
    // gives away. The second keeps the three bytes of "alt" and differs only by four seconds, more
    // than the rounding of a FAT card explains.
    const std::pair<const char *, std::function<void()>> others[] = {
        {"a removal of another size", [&] { makeFile(card / "07/001.mp3", "eine andere Aufnahme"); }},
        {"a replacement of the same size, saved later", [&] { makeDated(card / "01/001.mp3", "ALT", 4); }},
        {"a track where the preview saw none", [&] { makeFile(card / "02/001.mp3", "von der Familie"); }},
        {"a track in a folder that goes", [&] { makeFile(card / "07/002.mp3", "von der Familie"); }},
        {"a folder where the preview saw a track",
         [&] {
             removeItem(card / "01/001.mp3");
             makeFile(card / "01/001.mp3/Lied.mp3");
         }},
    };
    for (const auto &[other, change] : others) {
        makeCard();
        const LibrarySyncPreview planned = preview();
        change();
        // Compared after the refusal to show that the check covers the whole plan before the first
        // step, so not even the harmless changes were begun.
        const auto before = contentsOf(card);
        EXPECT_EQ(errorOf([&] { performSync(planned, local, record); }),
                  textOf(LibraryError::syncTargetChanged))
            << other;
        EXPECT_EQ(contentsOf(card), before) << other;
    }

    // FAT stores times in steps of two seconds, and what has gone meanwhile needs no removal.
    makeCard();
    const LibrarySyncPreview planned = preview();
    // One second off is within the rounding and must not count as another card. The track removed
    // in the next line was to go anyway, so its absence is no reason to refuse either.
    makeDated(card / "01/001.mp3", "alt", 1);
    removeItem(card / "07/001.mp3");
    performSync(planned, local, record);
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "02/", "02/001.mp3"));
}

// The removals leave the card unopened between two steps, so a parent can swap it for its copy then. A
// folder that goes holds what it held when the preview looked, right until it goes.
TEST_F(SyncTrees, ACardSwappedDuringTheRemovalsKeepsWhatTheFolderThatGoesNowHolds)
{
    makeFile(local / "01/001.mp3");
    makeDated(local / "05", "eine Datei, wo die Karte einen Ordner hat", 0);
    const auto makeCard = [&] {
        removeItem(card);
        makeDated(card / "01/001.mp3", "", 0);
        makeDated(card / "05/001.mp3", "alt", 0);
        makeDated(card / "07/001.mp3", "nur auf der Karte", 0);
    };
    // The profile's file takes the place of folder 05 only once its copy is on the card.
    const std::pair<const char *, const char *> swaps[] = {
        {"07", "Entferne 07/001.mp3 "}, {"05", "Entferne 05/001.mp3 "}, {"05", "Kopiere 05 "}};
    for (const auto &[folder, step] : swaps) {
        makeCard();
        const LibrarySyncPreview planned = preview();
        // The copy for the second box has a further track there.
        const auto swapped = [&](const QString &text) {
            if (text.startsWith(step)) {
                makeDated(card / folder / "001.mp3", "", 0);
                makeFile(card / folder / "002.mp3", "von der Familie");
            }
        };
        EXPECT_EQ(errorOf([&] { performSync(planned, local, swapped); }),
                  textOf(LibraryError::syncTargetChanged))
            << step;
        // Only the unexpected track is checked and not the whole card, since steps before the swap
        // may rightly have been carried out.
        EXPECT_TRUE(itemExists(card / folder / "002.mp3")) << step;
    }

    // The same plan without a swap goes through, which shows that the refusals above come from the
    // added track: 07 goes and the file 05 replaces the folder.
    makeCard();
    performSync(preview(), local, record);
    EXPECT_THAT(treeOf(card), ElementsAre("01/", "01/001.mp3", "05"));
}

TEST_F(SyncTrees, NothingOutsideTheRootsIsReached)
{
    const Path outside = makeFile(scratch("outside"));
    // Keeps a real preview and forges only the list of changes, so the path is the one thing the
    // transfer can object to. The paths cover an empty one, the root, a dot component, and two
    // ways out of the card.
    LibrarySyncPreview forged = preview();
    for (const char *path : {"", "/", "./x", "../outside", "01/../../outside"}) {
        forged.changes = {{path, LibrarySyncOperation::removed}};
        EXPECT_EQ(errorOf([&] { performSync(forged, local, record); }), textOf(LibraryError::invalidSyncPath))
            << path;
    }
    EXPECT_TRUE(itemExists(outside));

    // A link could lead a removal or a copy out of the card even under a harmless path, so the
    // comparison already refuses it and names the link.
    std::filesystem::create_symlink(scratch(), card / "Musik");
    EXPECT_EQ(errorOf([&] { preview(); }), textOf(LibraryError::symbolicLink, "Musik"));
}

} // namespace
} // namespace brumelo::test
