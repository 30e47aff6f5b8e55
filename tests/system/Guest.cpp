/*
 * Builds test fixtures on the guest's disks by running shell scripts under another identity.
 * Nearly every helper goes through `run`, which turns a failing script into an exception, so a
 * test stops at the step that broke. Helpers that format or mount also wait until UDisks2 reports
 * the change, because it learns of it later than the kernel. `GuestTest` resets the surroundings
 * before each test and unmounts the disks after it.
 */
#include "system/Guest.h"

#include "base/Text.h"
#include "library/volumes/VolumeDiscovery.h"
#include "platform/files/FileInfo.h"
#include "platform/host/Process.h"
#include "support/base/Waiting.h"

#include <QDBusConnectionInterface>

namespace brumelo::test {

namespace {

// Exists only in the guest, so that nothing here can reach a disk of the developer's machine.
constexpr char setuidSetpriv[] = "/run/setpriv";
constexpr char serviceFolder[] = "/usr/share/dbus-1/system-services";

// Bash's `-e` ends the script at its first failing command, though in a pipeline only the last
// command counts. Error output goes into the exception alone, never into the result.
QString run(const Arguments &identity, const QString &script)
{
    const ProcessResult result = runProcess(setuidSetpriv, identity + Arguments{"/bin/bash", "-ec", script});
    if (result.exitStatus != 0)
        throw Error(formatted("`%1` failed: %2", script, QString(result.output + result.errorOutput)));
    return result.output.trimmed();
}

BrumeloMountedVolume mountedVolume(const QString &partition)
{
    const QString mountPoint = asUser("findmnt -n -o TARGET " + partition);
    waitForUDisks(partition, mountPoint);
    return makeMountedVolume(volumeService().volumeAt(toPath(mountPoint)).value());
}

} // namespace

void waitForUDisks(const QString &device, const QString &text)
{
    // `|| true` makes a device that UDisks2 does not know yet count as one more look instead of an
    // exception.
    const auto knows = [&] {
        return asUser(formatted("udisksctl info -b %1 || true", device)).contains(text);
    };
    if (!waitUntil(knows))
        throw Error(formatted("UDisks2 did not learn of %1 on %2.", text, device));
}

QString asUser(const QString &script)
{
    return run({"--reuid=parent"}, script);
}

QString asRoot(const QString &script)
{
    return run({"--reuid=0", "--regid=0", "--clear-groups"}, script);
}

void partitionAsBought(const QString &disk, const QString &label)
{
    // The lock keeps udev from probing the disk halfway.
    asRoot(formatted(
        "printf 'label: gpt\\n,40M\\n,16M\\n' | sfdisk -q --lock -w always -W always %1; udevadm settle",
        disk));
    makeFileSystem(disk + '1', "mkfs.fat -F 16 -n " + label);
}

void makeFileSystem(const QString &partition, const QString &command)
{
    // `chopped(1)` turns /dev/ubda1 into /dev/ubda, so the partition number must be a single
    // digit. The lock on the whole disk ends with the command, and only then is udev told to probe
    // again.
    asRoot(formatted("flock %1 %2 %3; udevadm trigger --settle %3; udevadm settle", partition.chopped(1),
                     command, partition));
    // The UUID is new with each formatting, so an older file system on the same partition cannot
    // end the wait.
    waitForUDisks(partition, asRoot("blkid -p -s UUID -o value " + partition));
}

BrumeloMountedVolume mountAsUser(const QString &partition)
{
    asUser("udisksctl mount -b " + partition);
    return mountedVolume(partition);
}

BrumeloMountedVolume mountAsRoot(const QString &partition, const Path &mountPoint, const QString &options)
{
    asRoot(formatted("mount --mkdir -o %1 %2 '%3'", options, partition, mountPoint));
    return mountedVolume(partition);
}

BrumeloMountedVolume mountWithoutFlush(const QString &partition)
{
    const BrumeloMountedVolume volume = mountAsUser(partition);
    // The first mount only serves to learn the options; the second uses the rest of them at the
    // same place.
    QStringList options = asUser("findmnt -n -o OPTIONS " + partition).split(',');
    if (!options.removeAll("flush"))
        throw Error(formatted("UDisks2 mounted %1 with %2.", partition, options.join(',')));
    asUser("udisksctl unmount -b " + partition);
    return mountAsRoot(partition, volume.url, options.join(','));
}

bool isMounted(const QString &partition)
{
    return !asUser(formatted("findmnt %1 || true", partition)).isEmpty();
}

ServiceOutage::ServiceOutage(QString name) : m_name(std::move(name))
{
    // The service file goes before the process is killed, or the bus could start the service again
    // at the next call.
    asRoot(formatted("mv %1/%2.service /run", serviceFolder, m_name));
    QDBusConnectionInterface *bus = QDBusConnection::systemBus().interface();
    bus->call("ReloadConfig");
    // A service that is not running gives an invalid reply and needs no kill.
    if (const QDBusReply<uint> process = bus->servicePid(m_name); process.isValid())
        asRoot(formatted("kill -KILL %1", process.value()));
    EXPECT_TRUE(waitUntil([&] { return !bus->isServiceRegistered(m_name); }));
}

ServiceOutage::~ServiceOutage()
{
    asRoot(formatted("mv /run/%1.service %2", m_name, serviceFolder));
    QDBusConnection::systemBus().interface()->startService(m_name);
}

void GuestTest::SetUp()
{
    ASSERT_TRUE(itemExists(setuidSetpriv)) << "Start these tests with scripts/test system.";
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    setVolumeService(nullptr);
    // The guest has one processor, and each of its system calls is a round trip through the host.
    setMachineSlowness(10);
}

void GuestTest::TearDown()
{
    settle();
    // With nothing mounted, grep fails, but the pipeline takes its status from xargs, which `-r`
    // keeps from running umount without arguments.
    asRoot(
        "rm -f /run/no-approval; swapoff -a; grep ^/dev/ubd /proc/mounts | cut -d' ' -f2 | xargs -r umount -R");
}

} // namespace brumelo::test
