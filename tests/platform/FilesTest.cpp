/*
 * Exercises the file and Trash operations on real files in the sandbox and checks both what is
 * thrown and what is left on disk. A test builds its tree with makeFile and runs the operations on
 * it. The outcome is then read back with readFile, treeOf or fileInfo, so that a stray temporary
 * file shows as an extra entry. In the Trash tests, the value that moveToTrash returns is what
 * putBack later needs to find its way.
 */
#include "platform/files/Files.h"

#include "base/Async.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Trash.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(Files, CopyingAndMovingNeverReplace)
{
    const Path source = makeFile(scratch("a"), "neu");
    const Path target = makeFile(scratch("b"), "alt");
    EXPECT_THROW(copyFile(source, target), FileError);
    EXPECT_EQ(errorOf([&] { moveItem(source, target); }),
              "„a“ konnte nicht verschoben werden. Am Ziel gibt es bereits einen Eintrag mit diesem Namen.");
    EXPECT_EQ(readFile(source), "neu");
    EXPECT_EQ(readFile(target), "alt");
}

TEST(Files, ACopyKeepsItsTimeAndAStoppedOneLeavesNothing)
{
    // Seven bytes 400,000 times make 2,800,000 bytes. Seven divides no power of two, so a block
    // that is lost or swapped during copying changes the content.
    const QByteArray content = QByteArray("0123456").repeated(400'000);
    const Path source = makeFile(scratch("a"), content);
    // Thirty hours back, so that a copy that merely got the current time would differ.
    fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(30));
    copyFile(source, scratch("b"));
    EXPECT_EQ(readFile(scratch("b")), content);
    EXPECT_EQ(fileInfo(scratch("b"))->modified, fileInfo(source)->modified);

    std::stop_source stop;
    // The stop is requested before the copy starts; neither the target nor a partial file may
    // remain.
    stop.request_stop();
    EXPECT_THROW(copyFile(source, scratch("c"), Flush::now, stop.get_token()), Cancelled);
    EXPECT_THAT(treeOf(scratch()), ElementsAre("a", "b"));
}

TEST(Files, MovesAFolderToAnotherVolume)
{
    // A rename cannot cross file systems, so the move has to copy and then delete. The target is
    // not created first, as moveItem refuses an existing entry.
    const TemporaryItem elsewhere(workingPath("/dev/shm", "test-"));
    makeFile(scratch("album/cd/001.mp3"), "audio");
    moveItem(scratch("album"), elsewhere.path());
    EXPECT_EQ(readFile(elsewhere.path() / "cd/001.mp3"), "audio");
    EXPECT_THAT(treeOf(scratch()), ElementsAre());
}

TEST(Files, AnAtomicWriteChangesNothingUntilItIsCommitted)
{
    const Path path = makeFile(scratch("a"), "alt");
    fs::permissions(path, fs::perms(0640));
    // The temporary is destroyed at the end of this statement without a commit, so "halb" has to
    // be dropped.
    AtomicFile(path).content().write("halb");
    EXPECT_EQ(readFile(path), "alt");

    writeFileAtomically(path, "neu");
    EXPECT_EQ(readFile(path), "neu");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_THAT(treeOf(scratch()), ElementsAre("a"));
}

TEST(Files, ListingAndRemovingFollowNoLink)
{
    makeFile(scratch("keep/001.mp3"));
    // The byte E4 followed by "r" is not valid UTF-8; the name has to come back byte for byte.
    const Path latin1 = makeFile(scratch("folder/B\xE4r"));
    fs::create_directory_symlink(scratch("keep"), scratch("folder/link"));

    const auto entries = listDirectory(scratch("folder"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, latin1);
    EXPECT_EQ(entries[1].kind, FileKind::symbolicLink);

    removeItem(scratch("folder"));
    EXPECT_THAT(treeOf(scratch()), ElementsAre("keep/", "keep/001.mp3"));
    EXPECT_THROW(listDirectory(scratch("folder")), FileError);
}

TEST(Files, FindsANameAsACardWould)
{
    // On disk the umlaut is an "A" with a combining mark, in the search a single "ä", so both case
    // and composition differ. The result is the spelling on disk.
    const Path decomposed = makeFile(scratch("BA\u0308R.MP3"));
    EXPECT_EQ(childIgnoringCase(scratch(), "bär.mp3"), decomposed);
    // Without a match, the name comes back as it was asked for.
    EXPECT_EQ(childIgnoringCase(scratch(), "neu"), scratch("neu"));
}

TEST(Trash, KeepsEqualNamesApartAndPutsBack)
{
    // This takes away the Trash and the folder around it, so the numbering starts afresh and
    // moveToTrash has to create the folders.
    fs::remove_all(trashedFiles().parent_path().parent_path());
    const TrashedItem first = moveToTrash(makeFile(scratch("Ein Lied"), "1"));
    const TrashedItem second = moveToTrash(makeFile(scratch("Ein Lied"), "2"));
    EXPECT_THAT(treeOf(trashedFiles()), ElementsAre("Ein Lied", "Ein Lied.2"));
    EXPECT_TRUE(readFile(trashedFiles() / "../info/Ein Lied.2.trashinfo").contains("/work/Ein%20Lied\n"));

    putBack(first);
    // The first item has taken the old place again. The second must fail and keep both its file
    // and its info entry.
    EXPECT_THROW(putBack(second), FileError);
    EXPECT_EQ(readFile(scratch("Ein Lied")), "1");
    EXPECT_THAT(treeOf(trashedFiles().parent_path()),
                ElementsAre("files/", "files/Ein Lied.2", "info/", "info/Ein Lied.2.trashinfo"));
}

TEST(Trash, AFailureLeavesTheItemInPlace)
{
    // With a plain file at this path, no folder can be made below it.
    makeFile(trashedFiles().parent_path(), "a file where the Trash belongs");
    const Path item = makeFile(scratch("a"));
    EXPECT_THAT(errorOf([&] { moveToTrash(item); }), HasText("„a“ konnte nicht in den Papierkorb"));
    EXPECT_TRUE(itemExists(item));
}

} // namespace
} // namespace brumelo::test
