#include "library/volumes/BrumeloCardPreparation.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "support/base/Expectations.h"
#include "support/library/SystemFileArchive.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"

#include <sys/inotify.h>

namespace brumelo::test {
namespace {

using BrumeloCardPreparation::prepareVolume;
using Result = BrumeloCardPreparationResult;

QString archivePlace()
{
    return toText(resourcesFolder() / "brumelo-sd-card.zip");
}

QString invalidArchive()
{
    return "Das Archiv „" + archivePlace()
           + "“ enthält unerwartete Dateien. Es darf nur die Ordner sd-card/mp3 und sd-card/advert enthalten.";
}

TEST(CardPreparation, AddsOnlyWhatIsMissing)
{
    installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/mp3/0002.mp3", "sd-card/mp3/._0002.mp3",
                              "sd-card/advert/de/0001.mp3"});
    const Path card = volumes().mountCard();
    makeFile(card / "MP3/0001.MP3", "own recording");

    EXPECT_EQ(prepareVolume(card), (Result{.addedFiles = 2, .existingFiles = 1}));
    EXPECT_EQ(prepareVolume(card), (Result{.addedFiles = 0, .existingFiles = 3}));

    EXPECT_THAT(treeOf(card), testing::ElementsAre("MP3/", "MP3/0001.MP3", "MP3/0002.mp3", "advert/",
                                                   "advert/de/", "advert/de/0001.mp3"));
    EXPECT_EQ(readFile(card / "MP3/0001.MP3"), "own recording");
    EXPECT_EQ(readFile(card / "MP3/0002.mp3"), "sd-card/mp3/0002.mp3");
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(CardPreparation, TakesTheFolderEntriesOfAnArchiveMadeWithZipR)
{
    const Path archive =
        installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/advert/0001.mp3"}, FolderEntries::yes);
    ASSERT_THAT(runProcess("/usr/bin/unzip", {"-Z1", archive}).output.split('\n'),
                testing::IsSupersetOf({"sd-card/", "sd-card/mp3/", "sd-card/advert/"}));
    const Path card = volumes().mountCard();

    EXPECT_EQ(prepareVolume(card), (Result{.addedFiles = 2, .existingFiles = 0}));
    EXPECT_THAT(treeOf(card), testing::ElementsAre("advert/", "advert/0001.mp3", "mp3/", "mp3/0001.mp3"));
}

TEST(CardPreparation, LeavesAFileInAFoldersPlace)
{
    installSystemFileArchive();
    const Path card = volumes().mountCard();
    makeFile(card / "advert", "note");

    EXPECT_EQ(prepareVolume(card), (Result{.addedFiles = 2, .existingFiles = 1}));
    EXPECT_EQ(readFile(card / "advert"), "note");
}

TEST(CardPreparation, NeedsAMountedCardAndTheArchive)
{
    const Path card = volumes().mountCard();
    EXPECT_FALSE(BrumeloCardPreparation::hasSystemFiles());
    EXPECT_EQ(errorOf([&] { prepareVolume(card); }),
              "Die Brumelo-Systemdateien fehlen. Lege ihr Archiv als „" + archivePlace() + "“ ab.");

    installSystemFileArchive();
    EXPECT_TRUE(BrumeloCardPreparation::hasSystemFiles());
    volumes().unmount(card);
    EXPECT_EQ(errorOf([&] { prepareVolume(card); }), invalidArchive());
    EXPECT_TRUE(treeOf(card).isEmpty());
}

TEST(CardPreparation, RefusesForeignEntriesBeforeTouchingTheCard)
{
    const Path card = volumes().mountCard();
    for (const char *entry : {"readme.txt", "sd-card/liesmich.txt", "sd-card/other/x.mp3", "__MACOSX/mp3/x",
                              "sd-card/mp3/../x", "sd-card/mp3/a\\b"}) {
        installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/advert/0001.mp3", entry});
        EXPECT_EQ(errorOf([&] { prepareVolume(card); }), invalidArchive()) << entry;
    }
    makeFile(installSystemFileArchive(), "no zip");
    EXPECT_EQ(errorOf([&] { prepareVolume(card); }), invalidArchive());

    EXPECT_TRUE(treeOf(card).isEmpty());
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(CardPreparation, RefusesALinkInTheArchive)
{
    const Path archive = installSystemFileArchive({"sd-card/advert/0001.mp3"});
    makeFile(scratch("secret/key"));
    createDirectory(scratch("sd-card"));
    std::filesystem::create_symlink(scratch("secret"), scratch("sd-card/mp3"));
    runProcess("/bin/sh", {"-c", R"(cd "$0" && zip -y "$1" sd-card/mp3)", scratch(), archive});
    const Path card = volumes().mountCard();

    EXPECT_EQ(errorOf([&] { prepareVolume(card); }), invalidArchive());
    EXPECT_TRUE(treeOf(card).isEmpty());

    // Deeper down, before a card would be erased for it.
    std::filesystem::remove(scratch("sd-card/mp3"));
    createDirectories(scratch("sd-card/mp3/de"));
    std::filesystem::create_symlink(scratch("secret/key"), scratch("sd-card/mp3/de/0001.mp3"));
    makeFile(scratch("sd-card/advert/0001.mp3"));
    removeItem(archive);
    runProcess("/bin/sh", {"-c", R"(cd "$0" && zip -qry "$1" sd-card)", scratch(), archive});
    ASSERT_THAT(runProcess("/usr/bin/unzip", {"-Z1", archive}).output.split('\n'),
                testing::Contains("sd-card/mp3/de/0001.mp3"));
    EXPECT_EQ(errorOf([] { BrumeloCardPreparation::unpackSystemFiles(); }), invalidArchive());
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(CardPreparation, ReportsADamagedArchive)
{
    const Path archive = installSystemFileArchive();
    QByteArray bytes = readFile(archive);
    bytes[bytes.indexOf("PK\3\4", 4) - 1] ^= 1;
    makeFile(archive, bytes);
    const Path card = volumes().mountCard();

    EXPECT_THAT(errorOf([&] { prepareVolume(card); }), HasText("konnten nicht entpackt werden: "));
    EXPECT_TRUE(treeOf(card).isEmpty());
}

// Whatever interrupts a copy then cannot leave half a file under a name that counts as existing.
TEST(CardPreparation, NeverWritesUnderAFinalName)
{
    installSystemFileArchive();
    const Path card = volumes().mountCard();
    createDirectory(card / "mp3");
    const Descriptor watch(inotify_init1(IN_NONBLOCK));
    ASSERT_GE(inotify_add_watch(watch.get(), (card / "mp3").c_str(), IN_CREATE | IN_MODIFY), 0);

    prepareVolume(card);

    QByteArray events(1 << 16, 0);
    events.resize(::read(watch.get(), events.data(), events.size()));
    EXPECT_TRUE(events.contains(".brumelo-setup-"));
    EXPECT_FALSE(events.contains("0001.mp3"));
}

} // namespace
} // namespace brumelo::test
