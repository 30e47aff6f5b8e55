/*
 * Follows the system files from their ZIP archive to the card. `prepareVolume` runs on a simulated
 * card and has to refuse a bad archive, an unmounted card or too little room before it writes
 * anything; otherwise it adds the missing files and leaves existing ones alone. Refusals are told
 * apart by their message, and the card must then be as before. Two tests count the room on a card
 * yet to be formatted, one of them against what mkfs.fat makes.
 */
#include "LibraryTest.h"
#include "base/Text.h"
#include "library/volumes/BrumeloCardPreparation.h"
#include "library/volumes/FreshFat32.h"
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

QString foreignEntry(const QString &entry)
{
    return "Das Archiv „" + archivePlace()
           + "“ enthält unerwartete Dateien. Es darf nur die Ordner sd-card/mp3 und sd-card/advert enthalten. "
           + entry;
}

TEST(CardPreparation, AddsOnlyWhatIsMissing)
{
    installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/mp3/0002.mp3", "sd-card/mp3/._0002.mp3",
                              "sd-card/advert/de/0001.mp3"});
    const Path card = volumes().mountCard();
    // The card's names differ from the archive's in case alone, and FAT ignores case. So this
    // recording counts as existing, and 0002.mp3 goes into `MP3` instead of a second folder.
    makeFile(card / "MP3/0001.MP3", "own recording");

    // The entry `._0002.mp3` is skipped, which leaves three files: one is there, two are added.
    // The second run finds three.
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
    // Makes sure the archive really lists its folders; otherwise the test would prove nothing
    // about them.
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

    // The two tracks in mp3 are added. The file that stands where the folder should be counts as
    // the one existing, and nothing goes below it.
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
    EXPECT_EQ(errorOf([&] { prepareVolume(card); }), textOf(LibraryError::noCard));
    EXPECT_TRUE(treeOf(card).isEmpty());
}

TEST(CardPreparation, RefusesForeignEntriesBeforeTouchingTheCard)
{
    const Path card = volumes().mountCard();
    for (const char *entry : {"readme.txt", "sd-card/liesmich.txt", "sd-card/other/x.mp3", "__MACOSX/mp3/x",
                              "sd-card/mp3/../x", "sd-card/mp3/a\\b"}) {
        // The two good entries make the archive complete, so the foreign one is the sole reason to
        // refuse it. The last two entries would climb out of their folder by `..` or carry a
        // backslash, which some systems read as a separator.
        installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/advert/0001.mp3", entry});
        EXPECT_EQ(errorOf([&] { prepareVolume(card); }),
                  foreignEntry(formatted("Nicht dazu gehört „%1“.", entry)));
    }
    EXPECT_TRUE(treeOf(card).isEmpty());
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(CardPreparation, SaysWhatIsWrongWithTheArchive)
{
    const Path card = volumes().mountCard();
    const QString archive = archivePlace();
    const auto archiveOf = [](const QString &script) {
        return [script] {
            // Installing and removing again clears the place for the script, which gets the
            // archive's path as `$0` and the scratch folder as `$1`.
            const Path archive = installSystemFileArchive();
            removeItem(archive);
            runProcess("/bin/sh", {"-c", script, archive, scratch()});
        };
    };
    // A tar file under the ZIP name, a ZIP with nothing but its end record, and two archives that
    // each lack one of the folders.
    const std::pair<std::function<void()>, QString> cases[] = {
        {archiveOf(R"(mkdir -p "$1/sd-card/mp3" && tar -cf "$0" -C "$1" sd-card)"),
         "„" + archive + "“ ist kein lesbares ZIP-Archiv."},
        {archiveOf(R"(printf 'PK\005\006\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$0")"),
         "Das Archiv „" + archive
             + "“ ist leer. Es muss die Ordner sd-card/mp3 und sd-card/advert enthalten."},
        {[] { installSystemFileArchive({"sd-card/mp3/0001.mp3"}); },
         "Im Archiv „" + archive + "“ fehlt der Ordner sd-card/advert."},
        {[] { installSystemFileArchive({"sd-card/advert/0001.mp3"}); },
         "Im Archiv „" + archive + "“ fehlt der Ordner sd-card/mp3."},
    };
    for (const auto &[install, text] : cases) {
        install();
        EXPECT_EQ(errorOf([&] { prepareVolume(card); }), text);
    }
    EXPECT_TRUE(treeOf(card).isEmpty());
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(CardPreparation, RefusesALinkInTheArchive)
{
    const Path archive = installSystemFileArchive({"sd-card/advert/0001.mp3"});
    makeFile(scratch("secret/key"));
    createDirectory(scratch("sd-card"));
    std::filesystem::create_symlink(scratch("secret"), scratch("sd-card/mp3"));
    // `-y` stores the link itself instead of the folder it points to. It fills the place of the
    // mp3 folder that the first archive lacks.
    runProcess("/bin/sh", {"-c", R"(cd "$0" && zip -y "$1" sd-card/mp3)", scratch(), archive});
    const Path card = volumes().mountCard();

    EXPECT_EQ(errorOf([&] { prepareVolume(card); }),
              foreignEntry("Nicht dazu gehört die Verknüpfung „sd-card/mp3“."));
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
    EXPECT_EQ(errorOf([] { BrumeloCardPreparation::unpackSystemFiles(); }),
              foreignEntry("Nicht dazu gehört die Verknüpfung „sd-card/mp3/de/0001.mp3“."));
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(CardPreparation, ReportsADamagedArchive)
{
    const Path archive = installSystemFileArchive();
    QByteArray bytes = readFile(archive);
    // The second entry's header begins at the match, so the byte before it is the last of the
    // first entry. One flipped bit there leaves the list of entries readable, and the damage shows
    // up when unpacking.
    bytes[bytes.indexOf("PK\3\4", 4) - 1] ^= 1;
    makeFile(archive, bytes);
    const Path card = volumes().mountCard();

    EXPECT_THAT(errorOf([&] { prepareVolume(card); }), HasText("konnten nicht entpackt werden: "));
    EXPECT_TRUE(treeOf(card).isEmpty());
}

TEST(CardPreparation, AddsNothingToACardWithoutRoomForAllThatIsMissing)
{
    // The one track missing in "mp3" and the names it adds there take a cluster each, the folder "advert"
    // with its file and names two.
    installSystemFileArchive();
    const Path card = volumes().mountCard();
    makeFile(card / "mp3/0001.mp3");
    const QStringList before = treeOf(card);
    // Four clusters of 512 bytes are 2,048 bytes. One byte less free must be refused, while
    // exactly that much is enough.
    volumes().setCapacity(VolumeCapacity{1 << 20, 2047, 512});
    EXPECT_EQ(
        errorOf([&] { prepareVolume(card); }),
        "Die fehlenden Brumelo-Systemdateien brauchen 2.048 Byte, auf der Karte sind aber nur 2.047 Byte "
        "frei. Sie bleibt unverändert.");
    EXPECT_EQ(treeOf(card), before);

    volumes().setCapacity(VolumeCapacity{1 << 20, 2048, 512});
    EXPECT_EQ(prepareVolume(card), (Result{.addedFiles = 2, .existingFiles = 1}));
}

TEST(CardPreparation, CountsTheRoomThatTheFilesTakeOnAFreshCard)
{
    // A disk of 2 MiB leaves 1,920 clusters of 512 bytes counted. The track in "mp3" takes whole clusters,
    // the file in "advert" one, and so does each folder's list of names.
    const auto installWithTrackOf = [](qint64 size) {
        const Path archive = installSystemFileArchive({"sd-card/advert/0001.mp3"});
        makeFile(scratch("track/sd-card/mp3/0001.mp3"));
        runProcess("/bin/sh",
                   {"-c",
                    R"(cd "$0" && truncate -s "$2" sd-card/mp3/0001.mp3 && zip -q "$1" sd-card/mp3/0001.mp3)",
                    scratch("track"), archive, QString::number(size)});
    };
    constexpr qint64 disk = 2 << 20;
    // 1,917 clusters are 981,504 bytes; with one for the advert file and two for the folders'
    // lists that makes the 1,920 counted. One byte more starts another cluster: 1,921 × 512 =
    // 983,552 bytes against 983,040, shown as 984 and 983 KB.
    installWithTrackOf(981'504);
    EXPECT_NO_THROW(
        BrumeloCardPreparation::requireRoomOnErasedCard(BrumeloCardPreparation::unpackSystemFiles(), disk));
    installWithTrackOf(981'505);
    EXPECT_EQ(
        errorOf([&] {
            BrumeloCardPreparation::requireRoomOnErasedCard(BrumeloCardPreparation::unpackSystemFiles(),
                                                            disk);
        }),
        "Die Brumelo-Systemdateien brauchen entpackt 984 KB, die Karte fasst formatiert aber nur 983 KB. "
        "Sie bleibt unverändert.");
}

// Erasing is refused when the files would not fit, so the room counted must never be more than the
// file system really has, whether the partition ends with the disk or on the last whole MiB before it.
TEST(CardPreparation, CountsNoMoreRoomOnAFreshCardThanMkfsLaysDown)
{
    constexpr qint64 mebibyte = 1 << 20;
    const Path image = makeFile(scratch("card.img"));
    for (const qint64 disk : {64 * mebibyte, 128 * mebibyte, 262 * mebibyte, 1024 * mebibyte, 1'000'000'000LL,
                              4'000'000'000LL, 8193 * mebibyte + 4096, 16'000'000'000LL, 32'000'000'000LL}) {
        const FreshFat32 counted = FreshFat32::onDisk(disk);
        // For example, 1,000,000,000 bytes less 1 MiB are 998,951,424; cut to whole MiB they are
        // 952 MiB, or 998,244,352 bytes.
        for (const qint64 partition : {disk - mebibyte, (disk - mebibyte) / mebibyte * mebibyte}) {
            // `truncate` makes a sparse image, so even 32 GB take little room. The script prints
            // two lines: the cluster size in sectors, then the free bytes, with the blanks that
            // group the digits removed.
            const ProcessResult result = runProcess(
                "/bin/sh", {"-c",
                            R"(rm -f "$0" && truncate -s "$1" "$0" && /sbin/mkfs.fat -F 32 "$0" >/dev/null &&
                                   minfo -i "$0" :: | sed -n 's/^cluster size: \([0-9]*\) sectors$/\1/p' &&
                                   mdir -i "$0" :: | tr -d ' ' | sed -n 's/^\([0-9]*\)bytesfree$/\1/p')",
                            image, QString::number(partition)});
            const QStringList made = QString::fromUtf8(result.output).split('\n', Qt::SkipEmptyParts);
            ASSERT_EQ(made.size(), 2) << partition << result.errorOutput.toStdString();
            // Counting with clusters that are too small could underestimate what the files take,
            // so the counted size may be larger but not smaller.
            EXPECT_GE(counted.cluster, made[0].toLongLong() * 512) << partition;
            EXPECT_LE(counted.room, made[1].toLongLong()) << partition;
            // Less than 16 MiB may be given away, or files that fit would be refused too easily.
            EXPECT_GT(counted.room, made[1].toLongLong() - 16 * mebibyte) << partition;
        }
    }
    removeItem(image);
}

// Whatever interrupts a copy then cannot leave half a file under a name that counts as existing.
TEST(CardPreparation, NeverWritesUnderAFinalName)
{
    installSystemFileArchive();
    const Path card = volumes().mountCard();
    createDirectory(card / "mp3");
    // Non-blocking, so the read below returns even if no event came.
    const Descriptor watch(inotify_init1(IN_NONBLOCK));
    // A rename into the folder raises neither of these events, so a final name would appear only
    // if a file were created or written under it. The folder has to exist before it can be
    // watched.
    ASSERT_GE(inotify_add_watch(watch.get(), (card / "mp3").c_str(), IN_CREATE | IN_MODIFY), 0);

    prepareVolume(card);

    QByteArray events(1 << 16, 0);
    events.resize(::read(watch.get(), events.data(), events.size()));
    // Event records carry the file name as plain bytes, so the buffer can be searched without
    // parsing it.
    EXPECT_TRUE(events.contains(".brumelo-setup-"));
    EXPECT_FALSE(events.contains("0001.mp3"));
}

} // namespace
} // namespace brumelo::test
