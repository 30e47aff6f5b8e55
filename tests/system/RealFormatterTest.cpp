/*
 * Erases and prepares SD cards for real in the guest system and checks which requests the disk
 * formatter refuses. Most tests put a card with a marker file in place through insertCard, send a
 * request, and then either look at the new partition table and file system or let expectUntouched
 * prove that volume and marker survived. formatError and removalError turn the client's failure
 * into text, with "(no error)" for success. Other tests click through the onboarding sheet
 * instead, and one starts this program again as another user, for whom a separate test is
 * registered.
 */
#include "app/onboarding/OnboardingView.h"
#include "base/Text.h"
#include "library/volumes/BrumeloCardPreparation.h"
#include "library/volumes/BrumeloDiskFormatterClient.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "platform/volumes/DiskFormatterTransport.h"
#include "platform/volumes/VolumeService.h"
#include "support/app/RunningApp.h"
#include "support/base/Waiting.h"
#include "support/library/SystemFileArchive.h"
#include "support/platform/Sandbox.h"
#include "system/Guest.h"

namespace brumelo::test {
namespace {

using RealFormatter = GuestTest;

/// The volume is passed off as removable, so that the request gets past the client's own check.
QString formatError(BrumeloMountedVolume volume)
{
    volume.isRemovable = true;
    return errorOf<BrumeloDiskFormatError>([&] { await(BrumeloDiskFormatterClient::format(volume)); });
}

// Passes the volume off as removable in the same way, and defaults to the folder that withContents
// fills, so that a request that wrongly succeeds destroys the marker expectUntouched looks for.
QString removalError(BrumeloMountedVolume volume, const QString &name = ".Spotlight-V100")
{
    volume.isRemovable = true;
    return errorOf<BrumeloDiskFormatError>(
        [&] { await(BrumeloDiskFormatterClient::removeProtectedSystemDirectory(name, volume)); });
}

/// A mounted volume with a file in a protected folder.
BrumeloMountedVolume withContents(const BrumeloMountedVolume &volume)
{
    // Written as root, so that it works on volumes mounted by the administrator as well as on
    // those of the user. The index file is the marker that expectUntouched reads back.
    asRoot(formatted("cd %1; mkdir -p .Spotlight-V100/Store; echo kept >.Spotlight-V100/Store/index",
                     volume.url));
    return volume;
}

// Both checks are needed: a new file system would change the UUID, while a removed folder would
// leave the UUID as it is. The volume must come from withContents, and the line break in the
// expected text is the one echo adds.
void expectUntouched(const BrumeloMountedVolume &volume)
{
    EXPECT_EQ(volumeService().volumeAt(volume.url).value().uuid, volume.volumeUUID);
    EXPECT_EQ(readFile(volume.url / ".Spotlight-V100/Store/index"), "kept\n");
}

// Returns the volume as it was when mounted. Tests keep it as the state before erasing, so its
// UUID no longer matches once the card has been formatted.
BrumeloMountedVolume insertCard()
{
    partitionAsBought(cardDisk);
    return withContents(mountAsUser(cardDisk + '1'));
}

TEST_F(RealFormatter, ErasesACardForAnOrdinaryUser)
{
    const BrumeloMountedVolume old = insertCard();
    // A second, mounted partition must not stop the erasing, as it belongs to the same card and
    // lies under /media. RefusesACardThatIsInUse shows the contrast with a mount at /var/backups.
    makeFileSystem(cardDisk + '2', "mkfs.ext4 -F");
    mountAsRoot(cardDisk + '2', "/media/second");

    const FormattedBrumeloVolume card = await(BrumeloDiskFormatterClient::format(old));

    EXPECT_EQ(card.mountURL, "/media/parent/BRUMELO");
    EXPECT_THAT(asRoot("blkid -p -o export /dev/ubda1").split('\n'),
                testing::IsSupersetOf(QStringList{"LABEL=BRUMELO", "VERSION=FAT32", "UUID=" + card.volumeUUID,
                                                  "PART_ENTRY_SCHEME=dos", "PART_ENTRY_TYPE=0xc"}));
    // The whole list of partitions is compared, so a leftover second one would add its numbers and
    // fail. The one partition runs from sector 2048 to the last of 262,144 sectors, which at 512
    // bytes each make 128 MiB.
    EXPECT_EQ(asRoot("partx -g -o START,END /dev/ubda").simplified(), "2048 262143");
    EXPECT_TRUE(treeOf(card.mountURL).isEmpty());

    installSystemFileArchive();
    EXPECT_EQ(BrumeloCardPreparation::prepareVolume(card.mountURL).addedFiles, 3);
    // Ejecting comes first, so that the commands below read from the device what was really
    // written and not what a mounted file system still holds back.
    volumeService().eject(card.mountURL);
    // The output of fsck goes to the error stream, which leaves only the track's text to compare.
    // That text is the track's own path in the archive.
    EXPECT_EQ(asRoot("fsck.fat -n /dev/ubda1 >&2; mtype -i /dev/ubda1 ::mp3/0002.mp3"),
              "sd-card/mp3/0002.mp3");
}

/// The assistant at the button that erases the card KAMERA.
OnboardingView *openErasing()
{
    auto *onboarding = waitForSheet<OnboardingView>();
    for (const char *title : {"Einrichtung starten", "KAMERA", "Löschen und formatieren"})
        click(onboarding, title);
    return onboarding;
}

/// Erases KAMERA from there, as confirmed, and gives the text of the alert that ends it; empty when it
/// ends with the card erased and prepared.
QString eraseCard(OnboardingView *onboarding, const AppModel &app)
{
    // Can be called again on the same sheet after a refusal, as the tests do. They make the
    // successful run their last, because the wait below also ends on a status text that says the
    // card is formatted.
    click(onboarding, "Löschen, formatieren und vorbereiten");
    answerPrompt("KAMERA löschen und FAT32 formatieren");
    // Either outcome ends the wait: an alert for a refusal or failure, the status for success. The
    // text "(no end)" keeps a timeout apart from the empty string that means success.
    if (!waitUntil([&] { return openSheet<PromptSheet>() || app.status().startsWith("Karte formatiert"); }))
        return "(no end)";
    return openSheet<PromptSheet>() ? answerPrompt("OK").message : QString();
}

TEST_F(RealFormatter, ErasesACardOnlyWithSystemFilesThatItCanCopyThere)
{
    const BrumeloMountedVolume old = insertCard();
    // The text file is the one entry that has no place among the system files. It has to be
    // noticed before the card is erased, not while copying.
    installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/advert/0001.mp3", "sd-card/liesmich.txt"});
    RunningApp running;
    auto *onboarding = openErasing();
    EXPECT_THAT(eraseCard(onboarding, running.app), HasText("enthält unerwartete Dateien"));
    // Stops the test here if the volume is gone, since expectUntouched takes the value of the same
    // lookup without asking whether there is one.
    ASSERT_TRUE(volumeService().volumeAt(old.url)) << "The card was erased.";
    expectUntouched(old);

    // As `zip -r sd-card` makes it, with the entries of the folders.
    installSystemFileArchive({"sd-card/mp3/0001.mp3", "sd-card/advert/0001.mp3"}, FolderEntries::yes);
    ASSERT_EQ(eraseCard(onboarding, running.app), "");
    // Counts files only: the archive's folder entries add nothing to the 2, although the tree
    // below has four entries.
    EXPECT_EQ(running.app.status(), "Karte formatiert; 2 Systemdateien geschrieben.");
    const Path card = "/media/parent/BRUMELO";
    EXPECT_THAT(treeOf(card), testing::ElementsAre("advert/", "advert/0001.mp3", "mp3/", "mp3/0001.mp3"));
    // A different UUID shows that the card was really formatted again and not just emptied and
    // filled.
    EXPECT_NE(volumeService().volumeAt(card).value().uuid, old.volumeUUID);
}

/// An archive of the box's system files whose one track in "mp3" has `size` bytes.
void installSystemFilesWithTrackOf(qint64 size)
{
    // The archive starts with the advert file alone; zip then adds the track to it, as it does
    // with an archive that exists. Changing into the folder first keeps the entry's name relative.
    // The track made by truncate is all zeros, so it takes hardly any space either on disk or
    // packed.
    const Path archive = installSystemFileArchive({"sd-card/advert/0001.mp3"});
    const auto folder = TemporaryItem::privateFolder("archive-");
    asUser(formatted(
        "cd %1 && mkdir -p sd-card/mp3 && truncate -s %2 sd-card/mp3/0001.mp3 && zip -q %3 sd-card/mp3/0001.mp3",
        folder.path(), size, archive));
}

TEST_F(RealFormatter, ErasesACardOnlyForSystemFilesThatFitThere)
{
    // The FAT32 that erasing lays on the card of 128 MiB has 256,061 free clusters of 512 bytes. Counted
    // with some to spare, 255,936, of which the track may take 255,933, beside the folders and the other
    // file.
    const BrumeloMountedVolume old = insertCard();
    // One byte more than 255,933 clusters hold, so the track needs 255,934. With one each for the
    // two folders and the advert file that makes 255,937 clusters, or 131,039,744 bytes, against
    // the 255,936 clusters, or 131,039,232 bytes, that count as available.
    installSystemFilesWithTrackOf(131'037'697);
    RunningApp running;
    auto *onboarding = openErasing();
    EXPECT_EQ(
        eraseCard(onboarding, running.app),
        "Die Brumelo-Systemdateien brauchen entpackt 131.039.744 Byte, die Karte fasst formatiert aber nur "
        "131.039.232 Byte. Sie bleibt unverändert.");
    ASSERT_TRUE(volumeService().volumeAt(old.url)) << "The card was erased.";
    expectUntouched(old);

    // Exactly 255,933 clusters: with the other three, the 255,936 are used up to the last one, and
    // the same sheet now goes through with the erasing.
    installSystemFilesWithTrackOf(131'037'696);
    ASSERT_EQ(eraseCard(onboarding, running.app), "");
    EXPECT_EQ(running.app.status(), "Karte formatiert; 2 Systemdateien geschrieben.");
    EXPECT_EQ(fileInfo("/media/parent/BRUMELO/mp3/0001.mp3").value().size, 131'037'696);
}

TEST_F(RealFormatter, PreparesACardWithoutErasingOnlyWhenAllThatIsMissingFits)
{
    const BrumeloMountedVolume old = insertCard();
    const QStringList before = treeOf(old.url);
    // More than the partition of about 40 MiB can take, though the whole card would have room for
    // it once erased. Without erasing, only the free space of the present file system counts.
    installSystemFilesWithTrackOf(60'000'000);
    RunningApp running;
    auto *onboarding = waitForSheet<OnboardingView>();
    for (const char *title : {"Einrichtung starten", "KAMERA", "SD-Karte vorbereiten"})
        click(onboarding, title);
    ASSERT_TRUE(waitForSheet<PromptSheet>());
    // The pattern has to match the entire message. The free space is left open to within ten
    // megabytes, as it depends on what the file system and the marker take up.
    EXPECT_THAT(answerPrompt("OK").message.toStdString(),
                testing::MatchesRegex("Die fehlenden Brumelo-Systemdateien brauchen 60 MB, auf der Karte "
                                      "sind aber nur 4[0-9],[0-9] MB frei. Sie bleibt unverändert."));
    EXPECT_EQ(treeOf(old.url), before);
}

TEST_F(RealFormatter, ErasesACardWithoutPartitions)
{
    // Holding the lock keeps udev from probing the disk between wiping and formatting. The trigger
    // afterwards makes it look again and waits until it has done so. The file system covers the
    // whole disk, without a partition table.
    asRoot(
        "flock /dev/ubda sh -c 'wipefs -a /dev/ubda; mkfs.fat -I --mbr=n -n GANZ /dev/ubda'; udevadm trigger --settle /dev/ubda");
    // UDisks2 learns of the new file system a little later than udev, and the card cannot be
    // mounted for the user before that.
    ASSERT_TRUE(
        waitUntil([] { return asUser("udisksctl info -b /dev/ubda").contains("UDisks2.Filesystem"); }));

    EXPECT_EQ(formatError(mountAsUser(cardDisk)), "(no error)");
    // The first partition exists only if the erasing has written a partition table to the bare
    // disk.
    EXPECT_TRUE(isMounted(cardDisk + '1'));
}

TEST_F(RealFormatter, RefusesWhatIsNotTheChosenCard)
{
    const BrumeloMountedVolume card = insertCard();
    partitionAsBought(internalDisk, "DATEN");
    const BrumeloMountedVolume internal = withContents(mountAsRoot(internalDisk + '1', "/media/data"));
    partitionAsBought(largeDisk, "GROSS");
    const BrumeloMountedVolume large = withContents(mountAsUser(largeDisk + '1'));
    std::filesystem::create_symlink(card.url, scratch("link"));
    // Mounted by the administrator; the kernel lists it as a mount of the card's volume.
    asRoot(formatted("mkdir -p %1/01/.Spotlight-V100 && echo kept >%1/01/.Spotlight-V100/index && "
                     "mount --mkdir --bind %1/01 /media/folder",
                     card.url));
    // A second mount of the card, which another file system hides.
    asRoot(formatted("mount --mkdir %1 /media/hidden && mount -t tmpfs tmpfs /media/hidden && "
                     "mkdir /media/hidden/.Spotlight-V100",
                     cardDisk + '1'));

    // Pairs another path with the card's true UUID, so that a refusal has to come from the path
    // and not from a UUID that does not match.
    const auto at = [&](const Path &path) {
        return BrumeloMountedVolume{.url = path, .volumeUUID = card.volumeUUID};
    };
    // Each row has a volume, the text expected when erasing it, and the text expected when
    // removing its protected folder. The first row is the reverse of the others: the right path
    // with the UUID of another card.
    const std::tuple<BrumeloMountedVolume, const char *, const char *> refusals[] = {
        {{.url = card.url, .volumeUUID = large.volumeUUID},
         "seit der Auswahl geändert",
         "seit der Auswahl geändert"},
        {internal, "Interne Laufwerke", "nur auf Wechselspeichern"},
        {at(card.url / "../KAMERA"), "kein gültiges Wechsellaufwerk", "nicht direkt auf"},
        {at(card.url / ".Spotlight-V100"), "kein gültiges Wechsellaufwerk", "nicht direkt auf"},
        {at(scratch("link")), "kein gültiges Wechsellaufwerk", "nicht direkt auf"},
        {at("/dev/ubda1"), "kein gültiges Wechsellaufwerk", "nicht direkt auf"},
        {at("/media/folder"), "kein gültiges Wechsellaufwerk", "nicht direkt auf"},
        {at("/media/hidden"), "kein gültiges Wechsellaufwerk", "nicht direkt auf"},
    };
    for (const auto &[volume, erasing, removing] : refusals) {
        EXPECT_THAT(formatError(volume), HasText(erasing)) << volume.url;
        EXPECT_THAT(removalError(volume), HasText(removing)) << volume.url;
    }
    // The folder of the tmpfs that covers the mount must still be there: a removal by path alone
    // would have reached it in place of the card's.
    EXPECT_TRUE(isDirectory("/media/hidden/.Spotlight-V100"));
    // Twice on purpose: the first takes away the tmpfs on top, the second the card's mount beneath
    // it.
    asRoot("umount /media/hidden && umount /media/hidden");
    EXPECT_EQ(
        formatError(large),
        "Die SD-Karte konnte nicht formatiert werden: Für Brumelo ist nur eine Karte mit höchstens 32 GB freigegeben.");
    // These go to the service by its method name, without the client's function in between, so the
    // answer is the service's own. They stand for a path below the permitted folder, the volume
    // itself, an empty name and another spelling, which FAT would find as the same folder.
    for (const char *name : {".Spotlight-V100/Store", ".", "", ".spotlight-v100"}) {
        const auto reply = await(callDiskFormatter("removeProtectedSystemDirectoryAtVolumePath",
                                                   {toText(card.url), *card.volumeUUID, name}));
        // The message is the second value of the reply. If it were missing, value would give an
        // empty text and the check would fail rather than read past the end.
        EXPECT_THAT(reply.values.value(1).toString(), HasText("nicht freigegeben")) << name;
    }

    for (const BrumeloMountedVolume &volume : {card, internal, large})
        expectUntouched(volume);
    // Checked separately, as this marker lies where a removal at /media/folder would have struck,
    // out of reach of expectUntouched.
    EXPECT_EQ(readFile(card.url / "01/.Spotlight-V100/index"), "kept\n");
}

TEST_F(RealFormatter, RefusesACardThatIsInUse)
{
    const BrumeloMountedVolume card = insertCard();
    {
        // The open file is what makes the card busy. The block closes it before the next case,
        // which expects another reason.
        const File open = File::create(card.url / "offen");
        EXPECT_THAT(formatError(card), HasText("greift noch auf die Karte zu"));
    }

    makeFileSystem(cardDisk + '2', "mkswap");
    asRoot("swapon /dev/ubda2");
    // Swap on the second partition makes the whole disk count as internal, even though the request
    // names the first one.
    EXPECT_THAT(formatError(card), HasText("Interne Laufwerke"));
    // Needed before the partition can be given a file system for the next case.
    asRoot("swapoff /dev/ubda2");

    makeFileSystem(cardDisk + '2', "mkfs.ext4 -F");
    mountAsRoot(cardDisk + '2', "/var/backups");
    EXPECT_THAT(formatError(card), HasText("Interne Laufwerke"));
    expectUntouched(card);
}

TEST_F(RealFormatter, RefusesWithoutAnAdministratorsApproval)
{
    const BrumeloMountedVolume card = insertCard();

    // While this file exists, the guest's approval is denied; removing it below keeps the next
    // cases from failing for the same reason.
    asRoot("touch /run/no-approval");
    EXPECT_THAT(formatError(card), HasText("braucht die Freigabe eines Administrators"));
    EXPECT_THAT(removalError(card), HasText("braucht die Freigabe eines Administrators"));
    asRoot("rm /run/no-approval");
    {
        // Without polkit the question cannot even be asked, which must end in a refusal with its
        // own message and not in an approval.
        const ServiceOutage outage("org.freedesktop.PolicyKit1");
        EXPECT_THAT(formatError(card), HasText("Die Berechtigung konnte nicht geprüft werden."));
    }
    {
        const ServiceOutage outage("app.vorlix.brumelo.diskformatter");
        EXPECT_THAT(
            formatError(card),
            HasText(
                "nicht gestartet werden: Er ist auf diesem Computer nicht installiert. Installiere das Debian-Paket brumelo-manager, das ihn mitbringt."));
        // Once the package manager's records hold the package, a plain install would do nothing. They
        // are the host's files: only a mount of the guest's own stands in for them.
        asRoot("mount -t tmpfs records /var/lib/dpkg/info && touch /var/lib/dpkg/info/brumelo-manager.list");
        EXPECT_THAT(
            formatError(card),
            HasText(
                "Er fehlt, obwohl das Paket brumelo-manager installiert ist, das ihn mitbringt. Installiere es erneut: „sudo apt install --reinstall brumelo-manager“."));
        // Uncovers the host's package records again, which were only hidden by the mount and not
        // changed.
        asRoot("umount /var/lib/dpkg/info");
    }
    expectUntouched(card);
}

TEST_F(RealFormatter, RefusesAnotherUserWhomPolkitDenies)
{
    const BrumeloMountedVolume card = insertCard();

    // Logged in elsewhere: outside the parent's session.
    const QString output = asRoot(formatted(
        "echo $$ >/sys/fs/cgroup/cgroup.procs; exec setpriv --reuid=neighbour --regid=neighbour --clear-groups env -i HOME=/tmp CARD=%1 UUID=%2 "
        "/run/build/bin/system_tests --gtest_filter=RealFormatterOfAnotherUser.*",
        toText(card.url), *card.volumeUUID));

    // The count matters: with a filter that finds no test the program would also end without a
    // failure, but report 0 tests.
    EXPECT_THAT(output, HasText("[  PASSED  ] 1 test."));
    expectUntouched(card);
}

/// The other user's side of the test above, which starts it with the card in the environment; it
/// exists only there.
class AnotherUsersRequests : public testing::Test
{
    void TestBody() override
    {
        // The caller has emptied the environment, so an address found here was set within this
        // process. Without it, the requests go to the default system bus, where the real service
        // answers. This has to happen before the first request.
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        const BrumeloMountedVolume card{.url = toPath(qEnvironmentVariable("CARD")),
                                        .volumeUUID = qEnvironmentVariable("UUID")};

        EXPECT_THAT(formatError(card), HasText("braucht die Freigabe eines Administrators"));
        EXPECT_THAT(removalError(card), HasText("braucht die Freigabe eines Administrators"));
    }
};

// Evaluated while the program starts, as tests must be registered before they are run. Without
// CARD the right side is never reached, so an ordinary run does not know this test. It derives
// from the plain testing::Test and not from GuestTest, whose setup belongs to the run that started
// it.
[[maybe_unused]] const bool anotherUsersRequestsRegistered =
    !qEnvironmentVariableIsEmpty("CARD")
    && testing::RegisterTest("RealFormatterOfAnotherUser", "AsksForBothOperations", nullptr, nullptr,
                             __FILE__, __LINE__,
                             []() -> testing::Test * { return new AnotherUsersRequests; });

TEST_F(RealFormatter, RemovesAProtectedFolderAndNothingBeyondIt)
{
    partitionAsBought(cardDisk);
    // ext4 in place of FAT, because the cases below need symbolic links, which FAT cannot store.
    makeFileSystem(cardDisk + '1', "mkfs.ext4 -F -L KARTE");
    const BrumeloMountedVolume card = withContents(mountAsUser(cardDisk + '1'));
    const auto onCard = [&](const QString &script) {
        return asRoot(formatted("cd %1; %2", card.url, script));
    };
    // The link inside the protected folder leads to the tracks. Removing the folder has to delete
    // the link itself and not follow it.
    onCard("rmdir lost+found; mkdir 01; touch 01/001.mp3; ln -s ../01 .Spotlight-V100/link");

    // A permitted folder that is not there counts as removed.
    EXPECT_EQ(removalError(card, ".fseventsd"), "(no error)");
    // Now the permitted name is a link to the tracks, which is refused and, as the last check
    // shows, left in place.
    onCard("ln -s 01 .fseventsd");
    EXPECT_THAT(removalError(card, ".fseventsd"), HasText("nicht freigegeben"));

    // The bind mount puts the tracks inside the protected folder. As it belongs to the same file
    // system, it cannot be told by a different device number.
    onCard("mount --bind 01 .Spotlight-V100/Store");
    EXPECT_THAT(removalError(card), HasText("ein anderes Laufwerk eingehängt"));
    onCard("umount .Spotlight-V100/Store");

    EXPECT_EQ(removalError(card), "(no error)");
    // The link is listed without a slash, as it is no folder, and the track survived all three
    // ways that led to it.
    EXPECT_THAT(treeOf(card.url), testing::ElementsAre(".fseventsd", "01/", "01/001.mp3"));
}

} // namespace
} // namespace brumelo::test
