#include "Guest.h"
#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "platform/host/ToolAdvice.h"

namespace brumelo::test {
namespace {

class PackageRecords : public GuestTest
{
};

// The package manager's records are the host's files: only a mount of the guest's own stands in for them,
// with the lines dpkg writes for an installed package.
TEST_F(PackageRecords, SendAFamilyToTheInstalledPackageForItsOwnLink)
{
    const Path link = resourcesFolder() / "ffmpeg";
    const QString at = toText(link);
    const PackagedTool ffmpeg{"FFmpeg", "ffmpeg", "/usr/bin/ffmpeg"};
    removeItem(link);
    asRoot(formatted("mount -t tmpfs records /var/lib/dpkg/info && "
                     "printf '/.\\n%1\\n%2\\n' >/var/lib/dpkg/info/brumelo-manager.list",
                     resourcesFolder(), link));
    const QString gone = missingToolAdvice(ffmpeg, link);
    createSymbolicLink("/usr/bin/ffmpeg-elsewhere", link);
    const QString replaced = missingToolAdvice(ffmpeg, link);
    asRoot("umount /var/lib/dpkg/info");

    const QString reinstall =
        "“ gehört zum Paket brumelo-manager. Installiere es erneut, dann führt sie wieder "
        "auf „/usr/bin/ffmpeg“: „sudo apt install --reinstall brumelo-manager“.";
    EXPECT_EQ(gone, "FFmpeg fehlt unter „" + at + "“. Die Verknüpfung „" + at + reinstall);
    EXPECT_EQ(replaced, "FFmpeg fehlt unter „/usr/bin/ffmpeg-elsewhere“. Die Verknüpfung „" + at + reinstall);
}

} // namespace
} // namespace brumelo::test
