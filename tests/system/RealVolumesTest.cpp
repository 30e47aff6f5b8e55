/*
 * Checks against the guest's real mounts how volumes are listed, announced, grouped by disk and
 * ejected. The tests mount partitions of a card and of an internal disk, then compare what the
 * volume service and the discovery built on it report with what the system's own tools find. Two
 * of them take UDisks2 away, to show what still works without it.
 */
#include "library/volumes/VolumeDiscovery.h"
#include "platform/files/Files.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "system/Guest.h"

#include <QSignalSpy>

namespace brumelo::test {
namespace {

using RealVolumes = GuestTest;

TEST_F(RealVolumes, ListsAndAnnouncesMounts)
{
    partitionAsBought(cardDisk);
    partitionAsBought(internalDisk, "DATEN");
    // Has to listen before the card is mounted, or the announcement would be missed.
    const QSignalSpy changes(&volumeService(), &VolumeService::volumesChanged);

    const BrumeloMountedVolume card = mountAsUser(cardDisk + '1');
    EXPECT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    mountAsRoot(internalDisk + '1', "/media/data");

    EXPECT_EQ(card.url, "/media/parent/KAMERA");
    EXPECT_EQ(card.volumeUUID, asRoot("blkid -p -s UUID -o value /dev/ubda1"));
    // The partition has 40 MiB; the tolerance of 1 MiB leaves room for what the file system needs
    // for itself.
    EXPECT_NEAR(card.totalCapacity.value(), 40 << 20, 1 << 20);
    QStringList listed;
    for (const BrumeloMountedVolume &volume : discoverMountedVolumes())
        listed << volume.name + (volume.isRemovable ? " (removable)" : "");
    // The list has to match completely, so the kernel's many other mounts must not appear in it.
    EXPECT_THAT(listed, testing::UnorderedElementsAre("/", "DATEN", "KAMERA (removable)"));
}

TEST_F(RealVolumes, EjectsOnlyACardThatIsNotInUse)
{
    partitionAsBought(cardDisk);
    makeFileSystem(cardDisk + '2', "mkfs.fat -n ZWEITE");
    const Path card = mountAsUser(cardDisk + '1').url;
    const Path second = mountAsUser(cardDisk + '2').url;
    makeFile(card / "LIED.MP3", "written just now");

    // Ejecting concerns the whole disk: an open file on the second partition must stop it just as
    // one on the card's own does. The file closes at the end of each round, which lets the eject
    // after the loop succeed.
    for (const Path &busy : {second, card}) {
        const File open = File::create(busy / "OFFEN");
        EXPECT_THAT(errorOf<VolumeError>([&] { volumeService().eject(card); }),
                    HasText("greift noch auf sie zu"));
        EXPECT_TRUE(volumeService().volumeAt(card));
    }
    volumeService().eject(card);

    EXPECT_FALSE(isMounted(cardDisk + '1') || isMounted(cardDisk + '2'));
    EXPECT_FALSE(volumeService().volumeAt(card));
    // Read from the device without a mount, so the text is there only if ejecting has written
    // everything out.
    EXPECT_EQ(asRoot("fsck.fat -n /dev/ubda1 >&2; mtype -i /dev/ubda1 ::LIED.MP3"), "written just now");
}

TEST_F(RealVolumes, TellsWhichVolumesShareADiskWithOrWithoutUDisks)
{
    partitionAsBought(cardDisk);
    makeFileSystem(cardDisk + '2', "mkfs.fat -n ZWEITE");
    partitionAsBought(internalDisk, "DATEN");
    const Path card = mountAsUser(cardDisk + '1').url;
    const Path second = mountAsUser(cardDisk + '2').url;
    mountAsRoot(internalDisk + '1', "/media/data");
    // Looks the volume up anew at each call, so the second description is made during the outage
    // and not carried over from the first.
    const auto described = [&] { return makeMountedVolume(volumeService().volumeAt(card).value()); };

    const BrumeloMountedVolume byUDisks = described();
    EXPECT_THAT(mountPointsOnDiskOf(byUDisks), testing::UnorderedElementsAre(card, second));
    const ServiceOutage outage("org.freedesktop.UDisks2");
    const BrumeloMountedVolume bySysfs = described();
    // The disk must be named alike both ways, so that volumes described before and during an
    // outage can still be compared.
    EXPECT_EQ(bySysfs.disk, byUDisks.disk);
    EXPECT_THAT(mountPointsOnDiskOf(bySysfs), testing::UnorderedElementsAre(card, second));
}

TEST_F(RealVolumes, ListsButCannotEjectWithoutUDisks)
{
    partitionAsBought(cardDisk);
    const BrumeloMountedVolume card = mountAsUser(cardDisk + '1');
    // Begins only after the mount, as it is UDisks2 that mounts the card for the user.
    const ServiceOutage outage("org.freedesktop.UDisks2");

    const Volume volume = volumeService().volumeAt(card.url).value();

    EXPECT_EQ(volume.label, "KAMERA");
    EXPECT_EQ(volume.uuid, card.volumeUUID);
    EXPECT_THAT(errorOf<VolumeError>([&] { volumeService().eject(card.url); }), HasText("UDisks2 benötigt"));
}

} // namespace
} // namespace brumelo::test
