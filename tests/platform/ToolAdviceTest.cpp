/*
 * Checks the advice shown when a tool is missing, and the package records it draws on. The advice
 * depends on two things: where the link in the resources folder leads and whether the package and
 * its file are there. The tests bring about these states with real links in the sandbox and
 * compare the whole sentence. Where a state cannot be had here, they take the result of
 * inspectTool, change it and pass it to missingToolAdvice themselves.
 */
#include "platform/host/ToolAdvice.h"

#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "platform/host/Packages.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

TEST(Packages, AreReadFromTheRecordsOfThePackageManager)
{
    // Needs a machine on which the Debian package ffmpeg is really installed.
    EXPECT_TRUE(isPackageInstalled("ffmpeg"));
    EXPECT_TRUE(packageOwns("ffmpeg", "/usr/bin/ffmpeg"));
    // The same file spelled differently; the path has to be normalised before it is looked up.
    EXPECT_TRUE(packageOwns("ffmpeg", "/usr/bin/./ffmpeg"));
    EXPECT_FALSE(packageOwns("ffmpeg", "/usr/bin/fpcalc"));
    EXPECT_FALSE(isPackageInstalled("brumelo-manager"));
    // A package that is not installed owns nothing, not even the link that stands in the resources
    // folder.
    EXPECT_FALSE(packageOwns("brumelo-manager", resourcesFolder() / "ffmpeg"));
}

// Each state of the link and of the package's place gets a text that says what is so and what mends it.
TEST(ToolAdvice, SaysForEachStateOfTheLinkAndThePackageWhatToDo)
{
    const Path link = resourcesFolder() / "ffmpeg";
    const QString at = toText(link);
    // ffmpeg is installed here; its tool is also looked for where it is gone, and of a package that is not.
    const PackagedTool present{"FFmpeg", "ffmpeg", "/usr/bin/ffmpeg"};
    // The package is installed but its file is expected in the sandbox, where nothing creates it.
    // That looks like a package whose file was deleted.
    const PackagedTool gone{"FFmpeg", "ffmpeg", scratch("usr/bin/ffmpeg")};
    // Shares the missing path with gone, so the two differ only in whether the package is
    // installed.
    const PackagedTool uninstalled{"FFmpeg", "brumelo-no-such-package", gone.installed};
    const QString goneAt = toText(gone.installed);
    const Path elsewhere = scratch("opt/ffmpeg");

    struct Case
    {
        // A reference, so the tools above have to outlive the table.
        const PackagedTool &tool;
        std::function<void()> setUp;
        QString advice;
    };
    // In the first three cases the tool exists and only the link needs mending. The next two have
    // a correct link and need only the package. The last two need both, and the text names the
    // package first.
    const Case cases[] = {
        {present, [] {},
         "FFmpeg fehlt unter „" + at + "“. Lege dort eine Verknüpfung auf „/usr/bin/ffmpeg“ an."},
        {present, [&] { createSymbolicLink(elsewhere, link); },
         "FFmpeg fehlt unter „" + toText(elsewhere) + "“. Ersetze „" + at
             + "“ durch eine Verknüpfung auf „/usr/bin/ffmpeg“."},
        {present, [&] { makeFile(link); },
         "FFmpeg fehlt unter „" + at + "“. Ersetze „" + at
             + "“ durch eine Verknüpfung auf „/usr/bin/ffmpeg“."},
        // The link is there: only the package's file is missing, and a plain install would not bring it.
        {gone, [&] { createSymbolicLink(gone.installed, link); },
         "FFmpeg fehlt unter „" + goneAt
             + "“. Installiere das Debian-Paket ffmpeg erneut („sudo apt install --reinstall ffmpeg“)."},
        {uninstalled,
         [&] { createSymbolicLink(std::filesystem::relative(gone.installed, resourcesFolder()), link); },
         "FFmpeg fehlt unter „" + goneAt
             + "“. Installiere das Debian-Paket brumelo-no-such-package („sudo apt install brumelo-no-such-package“)."},
        {uninstalled, [] {},
         "FFmpeg fehlt unter „" + at
             + "“. Installiere das Debian-Paket brumelo-no-such-package („sudo apt install brumelo-no-such-package“) und lege dort eine Verknüpfung auf „"
             + goneAt + "“ an."},
        {gone, [&] { createSymbolicLink(makeFile(elsewhere), link); },
         "FFmpeg fehlt unter „" + toText(elsewhere)
             + "“. Installiere das Debian-Paket ffmpeg erneut („sudo apt install --reinstall ffmpeg“) und ersetze „"
             + at + "“ durch eine Verknüpfung auf „" + goneAt + "“."},
    };
    // All cases share the same two paths, so what the previous one left there is removed before
    // the next state is set up.
    for (const auto &[tool, setUp, advice] : cases) {
        removeQuietly(link);
        removeQuietly(elsewhere);
        setUp();
        EXPECT_EQ(missingToolAdvice(tool, link), advice);
    }

    // A relative link in a folder reached through a link leads from where that folder really lies.
    const Path real = scratch("real/Resources");
    createDirectories(real);
    createSymbolicLink(real, scratch("Resources"));
    const Path throughLink = scratch("Resources/ffmpeg");
    // From the real folder this leads to real/usr/bin/ffmpeg. Resolved against the path as
    // written, it would wrongly give usr/bin/ffmpeg directly in the sandbox.
    createSymbolicLink("../usr/bin/ffmpeg", throughLink);
    const PackagedTool goneThere{"FFmpeg", "ffmpeg", scratch("real/usr/bin/ffmpeg")};
    EXPECT_EQ(missingToolAdvice(goneThere, throughLink),
              "FFmpeg fehlt unter „" + toText(goneThere.installed)
                  + "“. Installiere das Debian-Paket ffmpeg erneut („sudo apt install --reinstall ffmpeg“).");

    // Without the resources folder, the link has nowhere to go until the folder is made.
    const Path folder = scratch("nowhere/Resources");
    const QString folderAt = toText(folder);
    EXPECT_EQ(missingToolAdvice(present, folder / "ffmpeg"),
              "FFmpeg fehlt unter „" + folderAt + "/ffmpeg“. Lege den Ordner „" + folderAt
                  + "“ an und darin eine Verknüpfung auf „/usr/bin/ffmpeg“.");
    EXPECT_EQ(
        missingToolAdvice(uninstalled, folder / "ffmpeg"),
        "FFmpeg fehlt unter „" + folderAt
            + "/ffmpeg“. Installiere das Debian-Paket brumelo-no-such-package („sudo apt install brumelo-no-such-package“), lege den Ordner „"
            + folderAt + "“ an und darin eine Verknüpfung auf „" + goneAt + "“.");
}

TEST(ToolAdvice, SendsAFamilyToTheInstalledPackageForItsOwnLinks)
{
    const Path link = resourcesFolder() / "ffmpeg";
    const QString at = toText(link);
    const PackagedTool ffmpeg{"FFmpeg", "ffmpeg", "/usr/bin/ffmpeg"};
    removeItem(link);
    ToolPlace place = inspectTool(ffmpeg, link);
    ASSERT_EQ(place.link, ToolPlace::absent);
    // Set by hand, since brumelo-manager is not installed here and inspectTool cannot find its
    // link packaged. The advice then is to reinstall that package and not to make a link.
    place.linkIsPackaged = true;
    EXPECT_EQ(
        missingToolAdvice(ffmpeg, link, place),
        "FFmpeg fehlt unter „" + at + "“. Die Verknüpfung „" + at
            + "“ gehört zum Paket brumelo-manager. Installiere es erneut, dann führt sie wieder auf „/usr/bin/ffmpeg“: „sudo apt install --reinstall brumelo-manager“.");
    // Now the tool's own package is missing too. The order in the text matters: first ffmpeg, then
    // brumelo-manager, whose link leads to it.
    place.installedRuns = false;
    place.packageInstalled = false;
    EXPECT_EQ(
        missingToolAdvice(ffmpeg, link, place),
        "FFmpeg fehlt unter „" + at
            + "“. Installiere das Debian-Paket ffmpeg („sudo apt install ffmpeg“) und danach das Paket brumelo-manager erneut, dann führt die Verknüpfung „"
            + at + "“ wieder auf „/usr/bin/ffmpeg“: „sudo apt install --reinstall brumelo-manager“.");
}

} // namespace
} // namespace brumelo::test
