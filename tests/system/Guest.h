#pragma once

#include "library/volumes/BrumeloMountedVolume.h"
#include "support/base/Expectations.h"

/// For tests that run-in-guest starts. They run as an ordinary user.
namespace brumelo::test {

/// The guest's disks: a card of 128 MiB, a built-in disk, and a card one sector beyond 32 GB.
inline const QString cardDisk = "/dev/ubda";
inline const QString internalDisk = "/dev/ubdb";
inline const QString largeDisk = "/dev/ubdc";

/// Run a shell script and give its trimmed output. Throw when it fails.
QString asUser(const QString &script);
QString asRoot(const QString &script);

/// Gives the disk a GPT with two partitions: 40 MiB with FAT16 and the label, and an empty one.
/// Returns when UDisks2 knows of it.
void partitionAsBought(const QString &disk, const QString &label = "KAMERA");

/// Puts a file system on a partition with a command such as "mkfs.ext4"; returns when UDisks2 knows of it.
void makeFileSystem(const QString &partition, const QString &command);

/// UDisks2 follows the kernel a moment later: returns when it reports `text` for the device.
void waitForUDisks(const QString &device, const QString &text);

/// As the desktop does for the user.
BrumeloMountedVolume mountAsUser(const QString &partition);

/// At `mountPoint`, as an entry in fstab does, with such options as "uid=4242".
BrumeloMountedVolume mountAsRoot(const QString &partition, const Path &mountPoint,
                                 const QString &options = "defaults");

/// With the options that UDisks2 gives it but `flush`, which has FAT write sooner than it would.
BrumeloMountedVolume mountWithoutFlush(const QString &partition);

bool isMounted(const QString &partition);

/// While it lives, a service of the system bus is as good as not installed.
class ServiceOutage
{
public:
    explicit ServiceOutage(QString name);
    ~ServiceOutage();

private:
    QString m_name;
};

/// Uses the guest's real volumes and system bus, and leaves all disks unmounted.
class GuestTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace brumelo::test
