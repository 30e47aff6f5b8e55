/*
 * Checks how mounted volumes are recognised, sorted and described, and when the disk formatter's
 * client turns a request down by itself. Simulated mounts stand in for real cards, and the
 * recognition depends on the files found in each root.
 */
#include "library/volumes/VolumeDiscovery.h"

#include "library/volumes/BrumeloDiskFormatterClient.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "support/platform/SimulatedVolumes.h"

namespace brumelo::test {
namespace {

using enum BrumeloVolumeMatch;

TEST(VolumeDiscovery, RecognisesCardLayouts)
{
    // "likely" takes a track in both mp3 and advert, in any case; a "._" file does not count as
    // one. A numbered folder with a numbered track is "possible". The folder names 5, 00 and 100
    // fall outside the scheme, and "07" is a file here. The name with a trailing newline catches a
    // pattern whose end anchor would accept it. For the empty list no file is made, so the root
    // does not exist.
    const std::pair<QStringList, BrumeloVolumeMatch> cases[] = {
        {{"mp3/0001.mp3", "advert/0001.mp3"}, likely},
        {{"MP3/a.MP3", "Advert/b.mp3"}, likely},
        {{"mp3/._0001.mp3", "advert/0001.mp3"}, possible},
        {{"mp3/a.txt", "05/001.MP3"}, possible},
        {{"5/001.mp3", "00/001.mp3", "100/001.mp3", "07"}, notRecognized},
        {{"01/track1.mp3", "01/._001.mp3", "01/001.mp3\n"}, notRecognized},
        {{}, unreadable},
    };
    int number = 0;
    for (const auto &[files, match] : cases) {
        const Path root = scratch(std::to_string(++number));
        for (const QString &file : files)
            makeFile(root / file);
        EXPECT_EQ(classifyVolume(root), match) << "case " << number;
    }
}

TEST(VolumeDiscovery, ListsCardsFirstThenByName)
{
    volumes().mountCard("Karte 10");
    volumes().mountCard(" Karte 2 ");
    // The blank label is no usable name, so the volume is listed under its mount folder, "Ablage".
    volumes().mount({.mountPoint = scratch("Ablage"), .label = " "});
    makeFile(volumes().mountCard("Zoo", "0000-0001") / "01/001.mp3");

    const auto found = discoverMountedVolumes();

    QStringList names;
    for (const BrumeloMountedVolume &volume : found)
        names << volume.name;
    // Zoo leads because its content is recognised, although its name sorts last. The others follow
    // by name with numbers compared by value, so 2 comes before 10, and the blanks around "Karte
    // 2" are gone.
    ASSERT_THAT(names, testing::ElementsAre("Zoo", "Ablage", "Karte 2", "Karte 10"));
    const auto [total, available, cluster] = SimulatedVolumes::defaultCapacity;
    EXPECT_EQ(found[0], (BrumeloMountedVolume{scratch("media/Zoo"), "Zoo", possible, "0000-0001", true, total,
                                              available, "disk of Zoo"}));

    volumes().setCapacity(std::nullopt);
    // When the capacity cannot be read, the total keeps its old value, as a volume's size does not
    // change. The free space is cleared, since an old figure could mislead.
    EXPECT_EQ(refreshedCapacities(found[0]).totalCapacity, total);
    EXPECT_EQ(refreshedCapacities(found[0]).availableCapacity, std::nullopt);
}

TEST(DiskFormatterClient, AsksTheServiceOnlyAboutAnIdentifiedCard)
{
    using namespace BrumeloDiskFormatterClient;
    const auto card = [](std::optional<QString> uuid, bool isRemovable) {
        return BrumeloMountedVolume{.url = scratch(), .volumeUUID = uuid, .isRemovable = isRemovable};
    };
    const auto refused = HasText("keine stabile Volume-Kennung");

    // Not removable, an empty identifier and no identifier at all: each one is enough for both
    // requests to be refused before the service is asked.
    for (const auto &volume : {card("1AB0-9D35", false), card("", true), card(std::nullopt, true)}) {
        EXPECT_THAT(errorOf([&] { await(format(volume)); }), refused);
        EXPECT_THAT(errorOf([&] { await(removeProtectedSystemDirectory(".fseventsd", volume)); }), refused);
    }
    // The directory's name is checked too: ".Trashes" is refused even for a removable card with an
    // identifier.
    EXPECT_THAT(errorOf([&] { await(removeProtectedSystemDirectory(".Trashes", card("1AB0-9D35", true))); }),
                refused);
    // This card passes the checks, and the failure now comes from the attempt to reach the service
    // over the system bus.
    EXPECT_EQ(errorOf([&] { await(format(card("1AB0-9D35", true))); }),
              "Der Brumelo-Systemdienst konnte nicht gestartet werden: Der Systembus ist nicht erreichbar.");
}

} // namespace
} // namespace brumelo::test
