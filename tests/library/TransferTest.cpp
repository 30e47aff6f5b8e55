/*
 * Tests the helpers that copy, hash and rename library files, together with the reporter that
 * thins out progress texts. Each test builds a small tree in the sandbox, calls one helper and
 * checks what is left on disk as well as the texts, warnings or errors it gave. They share nothing
 * but a sink that drops progress texts.
 */
#include "base/Async.h"
#include "library/LibraryError.h"
#include "library/transfer/FileDigest.h"
#include "library/transfer/LegacyArchiveFolders.h"
#include "library/transfer/TreeCopy.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

using testing::ElementsAre;

const ProgressSink ignored = [](const QString &) {};

TEST(TreeCopy, KeepsTimesAndLeavesOutSystemMetadata)
{
    const Path track = makeFile(scratch("card/01/001.mp3"), "audio");
    // Moves the time into the past, so a copy that just got the current time cannot match by
    // chance.
    std::filesystem::last_write_time(track, std::filesystem::last_write_time(track) - std::chrono::hours(5));
    for (const char *name :
         {".Trash-1000/files/x", ".Trash-me", ".brumelo-manager.json", "01/._001.mp3", "lost+found/x"})
        makeFile(scratch("card") / name);

    QStringList texts;
    copyTreeIntoDirectory(scratch("card"), scratch("new/copy"), [&](const QString &text) { texts << text; });

    // The trash with a numeric suffix, the "._" file and lost+found are left out. ".Trash-me" has
    // no number behind the dash and counts as ordinary content. The file count of 3 in the text
    // below is made up of the files copied here, without the skipped ones.
    EXPECT_THAT(treeOf(scratch("new/copy")),
                ElementsAre(".Trash-me", ".brumelo-manager.json", "01/", "01/001.mp3"));
    EXPECT_EQ(fileInfo(scratch("new/copy/01/001.mp3"))->modified, fileInfo(track)->modified);
    EXPECT_THAT(texts, testing::IsSupersetOf({"Überspringe macOS-Metadaten ._001.mp3…", "Kopiere Ordner 01…",
                                              "Kopiere 001.mp3 (3 Dateien)…"}));
}

TEST(TreeCopy, RefusesOverlapsMissingSourcesAndLinks)
{
    makeFile(scratch("card/01/001.mp3"));
    const auto failure = [](const char *source, const char *destination) {
        return errorOf([&] { copyTreeIntoDirectory(scratch(source), scratch(destination), ignored); });
    };
    const QString unreachable = LibraryError(LibraryError::invalidSyncTarget).message();

    // The destination lies inside the source, so the copy would go on to copy itself. The refusal
    // has to come before any directory is created, which the check on card/profiles confirms.
    EXPECT_EQ(failure("card", "card/profiles/new"), unreachable);
    EXPECT_EQ(failure("gone", "copy"), unreachable);
    EXPECT_FALSE(itemExists(scratch("card/profiles")) || itemExists(scratch("copy")));

    // The link points to a folder within the card, and even that is refused instead of being
    // followed or dropped silently.
    std::filesystem::create_symlink("01", scratch("card/Musik"));
    EXPECT_THAT(failure("card", "copy"), HasText("Der symbolische Link „Musik“"));
}

TEST(FileDigest, IsTheSha256AndCanBeStopped)
{
    const Path file = makeFile(scratch("abc"), "abc");
    EXPECT_EQ(fileDigest(file).toHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::stop_source stop;
    // The stop is requested before the call, so even a file of three bytes must end in Cancelled
    // and not in a digest.
    stop.request_stop();
    EXPECT_THROW(fileDigest(file, stop.get_token()), Cancelled);
}

TEST(ProgressReporter, PassesTheFirstTextAndThenAtMostTwoASecond)
{
    QObject receiver;
    QStringList shown;
    const LibrarySyncProgressReporter reporter(&receiver, [&](const QString &text) { shown << text; });

    const auto start = std::chrono::steady_clock::now();
    await(inBackground([reporter] {
        for (int number = 0; number < 1000; ++number)
            reporter.report(QString::number(number));
    }));
    // One text may pass at once and one more for each full half second. If the run takes 1.2
    // seconds, 1 + 2 = 3 texts are allowed, out of 1000.
    EXPECT_LE(shown.size(), 1 + (std::chrono::steady_clock::now() - start) / std::chrono::milliseconds(500));
    EXPECT_EQ(shown.value(0), "0");

    // Reports again on each attempt, because a single text could fall into the pause after the
    // previous one and be held back.
    EXPECT_TRUE(waitUntil([&] {
        reporter.report("später");
        return shown.contains("später");
    }));
}

TEST(LegacyArchiveFolders, AreRenamedUnlessBothExist)
{
    for (const char *name : {"a/old/1", "b/old/2", "b/new/3"})
        makeFile(scratch(name));

    // Covers the three states: only the old folder exists (renamed), both exist (left alone, with
    // a warning), neither exists (no warning and nothing created).
    const QStringList warnings = renameLegacyArchiveFolders({{scratch("a/old"), scratch("a/new")},
                                                             {scratch("b/old"), scratch("b/new")},
                                                             {scratch("c/old"), scratch("c/new")}});

    EXPECT_THAT(warnings, ElementsAre(HasText("Sowohl der alte Ordner „" + toText(scratch("b/old")))));
    EXPECT_THAT(treeOf(scratch("a")), ElementsAre("new/", "new/1"));
    EXPECT_THAT(treeOf(scratch("b")), ElementsAre("new/", "new/3", "old/", "old/2"));
}

} // namespace
} // namespace brumelo::test
