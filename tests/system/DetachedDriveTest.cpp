#include "base/Text.h"
#include "base/Uuid.h"
#include "library/LibraryModel.h"
#include "library/profiles/ProfileStore.h"
#include "platform/files/Files.h"
#include "platform/host/UserDefaults.h"
#include "support/library/TestLibrary.h"
#include "support/platform/FailingFileSystem.h"
#include "support/platform/KilledChild.h"
#include "support/platform/Sandbox.h"
#include "sync/storage/StorageMigration.h"
#include "system/Guest.h"

#include <QRegularExpression>

#include <spawn.h>
#include <sys/wait.h>

// A storage move to an external drive whose loop device is really detached right after the copy has
// taken its place there, before the originals would go to the Trash.
namespace brumelo::test {
namespace {

using testing::IsEmpty;
using Kind = StorageMigrationKind;

/// A FAT drive in an image file, as a stick that the user plugs in; owned by the user.
class Drive
{
public:
    Drive() : m_image(scratch("drive.img")), m_mountPoint(scratch("Stick"))
    {
        asRoot("insmod /usr/lib/uml/modules/$(uname -r)/kernel/drivers/block/loop.ko 2>/dev/null || true");
        asUser(formatted("truncate -s 48M '%1' && mkfs.fat -F 32 -n STICK '%1' >/dev/null", m_image));
        createDirectories(m_mountPoint);
        plugIn();
    }

    ~Drive() { asRoot(formatted("umount -l '%1' 2>/dev/null || true; losetup -D", m_mountPoint)); }

    const Path &mountPoint() const { return m_mountPoint; }

    void plugIn()
    {
        m_device = asRoot(formatted("losetup -f --show '%1'", m_image));
        asRoot(formatted("mount -o uid=4242,gid=4242 %1 '%2'", m_device, m_mountPoint));
    }

    /// As a cable pulled: gone at once, whatever is open on it, and then the device too. Straight to
    /// the kernel, since the calls of the library would ask a `FailingFileSystem` again.
    void detach() const
    {
        const QByteArray script =
            formatted("umount -l '%1' && losetup -d %2", m_mountPoint, m_device).toUtf8();
        const char *arguments[] = {"/run/setpriv", "--reuid=0", "--regid=0",        "--clear-groups",
                                   "/bin/bash",    "-ec",       script.constData(), nullptr};
        pid_t child = 0;
        int status = -1;
        if (::posix_spawn(&child, arguments[0], nullptr, nullptr, const_cast<char **>(arguments), environ)
            == 0)
            ::waitpid(child, &status, 0);
        EXPECT_EQ(status, 0) << script.constData();
    }

    bool isAttached() const { return asRoot("losetup -a").contains(m_device + ':'); }

private:
    Path m_image;
    Path m_mountPoint;
    QString m_device;
};

class DetachedDrive : public GuestTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GuestTest::SetUp());
        await(library.createProfile("Mia"));
        makeTracks(library.rootURL().value() / "01", {"Eins", "Zwei"});
        makeTracks(archiveURL(library.activeProfile().value(), std::nullopt), {"Alt"});
        rescan(library);
    }

    void expectAllInPlace() const
    {
        const LibraryProfile mia = loadProfiles().at(0);
        EXPECT_EQ(profileStorageBaseURL(), std::nullopt);
        EXPECT_EQ(unassignedStorageBaseURL(), std::nullopt);
        EXPECT_EQ(mia.customStorageBasePath, std::nullopt);
        EXPECT_THAT(titlesIn(profileContentURL(mia) / "01"), testing::ElementsAre("Eins", "Zwei"));
        EXPECT_THAT(titlesIn(archiveURL(mia, std::nullopt)), testing::ElementsAre("Alt"));
        EXPECT_EQ(library.rootURL(), profileContentURL(mia));
        EXPECT_FALSE(itemExists(trashedFiles()));
    }

    LibraryModel library;
};

/// What stands on the drive once the copy of a move there has taken its place.
Path placedCopy(const Kind &kind, const Path &drive)
{
    const Path store = profilesRootURL(drive);
    return kind.scope == Kind::Scope::profile    ? store / uuidText(kind.profileID)
           : kind.scope == Kind::Scope::profiles ? store / "profiles.json"
                                                 : archivesRootURL(drive);
}

TEST_F(DetachedDrive, RightAfterTheSwitchKeepsTheOriginalsAndTheSettingAndSaysSo)
{
    const LibraryProfile mia = library.activeProfile().value();
    for (const Kind &kind : {Kind::profile(mia.id, mia.name), Kind::profiles(), Kind::unassigned()}) {
        SCOPED_TRACE(kind.title().toStdString());
        Drive drive;
        const Path placed = placedCopy(kind, drive.mountPoint());
        // At the first flush after that of the copy's new name there, such as the setting's or the index's.
        bool isPlaced = false;
        bool isDetached = false;
        const FailingFileSystem detaching([&](const Path &path) {
            if (isPlaced && !std::exchange(isDetached, true))
                drive.detach();
            isPlaced = isPlaced || (path.empty() && itemExists(placed));
            return 0;
        });

        const QString failure =
            errorOf([&] { await(migrateStorage(library, kind, ChosenFolder::at(drive.mountPoint()))); });

        ASSERT_TRUE(isDetached);
        EXPECT_FALSE(drive.isAttached());
        EXPECT_EQ(failure,
                  LibraryError(LibraryError::storageMigrationDestinationLost, toText(drive.mountPoint()))
                      .message());
        EXPECT_THAT(treeOf(drive.mountPoint()), IsEmpty());
        waitUntilIdle(library);
        expectAllInPlace();

        // The copy that the drive took with it goes when it is back.
        drive.plugIn();
        LibraryModel restarted;
        waitUntilIdle(restarted);
        EXPECT_THAT(treeOf(drive.mountPoint()).filter(".mp3"), IsEmpty());
        EXPECT_THAT(treeOf(drive.mountPoint()).filter(".brumelo-"), IsEmpty());
        expectAllInPlace();
    }
}

TEST_F(DetachedDrive, AMoveKilledBeforeTheSettingSwitchesLeavesNothingThere)
{
    const LibraryProfile mia = library.activeProfile().value();
    for (const Kind &kind : {Kind::profile(mia.id, mia.name), Kind::profiles(), Kind::unassigned()}) {
        SCOPED_TRACE(kind.title().toStdString());
        Drive drive;
        const Path placed = placedCopy(kind, drive.mountPoint());
        waitUntilIdle(library);
        // At the flush of the copy's new name on the drive.
        ASSERT_TRUE(killedOnceFarEnough(
            [&] { await(migrateStorage(library, kind, ChosenFolder::at(drive.mountPoint()))); },
            [&] { return itemExists(placed); }));
        ASSERT_TRUE(itemExists(placed));

        LibraryModel restarted;
        waitUntilIdle(restarted);
        // Apart from the empty folder that a move of one profile makes before it begins.
        EXPECT_THAT(treeOf(drive.mountPoint()), testing::IsSubsetOf({"Brumelo Manager Profiles/"}));
        EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
        expectAllInPlace();
    }
}

TEST_F(DetachedDrive, AMoveOfAllProfilesToTheDriveThatHoldsOneOfThemSurvivesKillsAndKilledSettlings)
{
    const LibraryProfile mia = library.activeProfile().value();
    Drive drive;
    const Path store = profilesRootURL(drive.mountPoint());
    await(migrateStorage(library, Kind::profile(mia.id, mia.name), ChosenFolder::at(drive.mountPoint())));
    waitUntilIdle(library);
    const auto restart = [] {
        LibraryModel restarted;
        waitUntilIdle(restarted);
        return restarted.profiles();
    };
    const auto expectMiaWholeIn = [&](const LibraryProfiles &profiles, const std::optional<Path> &base) {
        ASSERT_EQ(profiles.size(), 1u);
        EXPECT_EQ(profileFolderURL(profiles.front()), store / uuidText(mia.id));
        EXPECT_EQ(profileStorageBaseURL(), base);
        EXPECT_THAT(titlesIn(profileContentURL(profiles.front()) / "01"),
                    testing::ElementsAre("Eins", "Zwei"));
        EXPECT_FALSE(userDefaults::value("library.storageMoveCopies").isValid());
    };

    // Killed once the copy has taken the place of Mia's store, and then once the start that takes it away
    // has removed Mia's folder from it.
    ASSERT_TRUE(killedOnceFarEnough(
        [&] { await(migrateStorage(library, Kind::profiles(), ChosenFolder::at(drive.mountPoint()))); },
        [&] { return itemExists(store / "profiles.json"); }));
    const QRegularExpression contents(uuidText(mia.id) + "/Card Contents/$");
    ASSERT_EQ(treeOf(drive.mountPoint()).filter(contents).size(), 2);
    ASSERT_TRUE(killedOnceFarEnough(restart,
                                    [&] { return treeOf(drive.mountPoint()).filter(contents).size() == 1; }));
    expectMiaWholeIn(restart(), std::nullopt);
    EXPECT_THAT(treeOf(drive.mountPoint()).filter(".brumelo-"), IsEmpty());

    // Killed once the setting has switched: what was set aside on the drive goes to its Trash.
    waitUntilIdle(library);
    ASSERT_TRUE(killedOnceFarEnough(
        [&] { await(migrateStorage(library, Kind::profiles(), ChosenFolder::at(drive.mountPoint()))); },
        [&] { return profileStorageBaseURL() == drive.mountPoint(); }));
    expectMiaWholeIn(restart(), drive.mountPoint());
    const QStringList left = treeOf(drive.mountPoint()).filter(".brumelo-");
    EXPECT_FALSE(left.isEmpty());
    for (const QString &path : left)
        EXPECT_TRUE(path.startsWith(".Trash-")) << path.toStdString();
}

} // namespace
} // namespace brumelo::test
