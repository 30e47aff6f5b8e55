#include "system/PowerCuts.h"

#include "base/Text.h"
#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"
#include "support/base/Waiting.h"
#include "system/Guest.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace brumelo::test {

namespace {

/// A disk that the guest writes to just before each cut, and never flushes.
const QString canaryFolder = "/run/canary";
const QString cutRequest = "/run/power-cut";
/// Names the process that cuts the power once it is asked to.
const QString cutProcess = "/run/power-cut-process";

const QString slowCardRule = "/etc/polkit-1/rules.d/50-slow-card.rules";
const QString systemMountAction = "org.freedesktop.udisks2.filesystem-mount-system";

std::atomic<bool> isCutAskedFor = false;

} // namespace

CutLog::CutLog()
    : m_path("/run/exchange/power-cuts-"
             + QString(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + '-'
             + testing::UnitTest::GetInstance()->current_test_info()->name())
{
}

QStringList CutLog::lines() const
{
    return asRoot(formatted("cat %1 2>/dev/null || true", m_path)).split('\n', Qt::SkipEmptyParts);
}

void CutLog::record(const QString &line) const
{
    std::cout << line.toStdString() << std::endl;
    asRoot(formatted("echo '%1' >>%2 && sync %2", QString(line).remove('\''), m_path));
}

QByteArray noise(quint32 seed, qsizetype size)
{
    QByteArray bytes(size / 4 * 4, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

bool isRecoveredChain(const QString &path)
{
    static const QRegularExpression name("^FSCK[0-9]{4}\\.REC$");
    return name.match(path.section('/', -1)).hasMatch();
}

qint64 writesCompleted(const QString &disk)
{
    std::ifstream stat("/sys/block/" + std::filesystem::canonical(disk.toStdString()).filename().string()
                       + "/stat");
    qint64 fields[5] = {};
    for (qint64 &field : fields)
        stat >> field;
    return fields[4];
}

QString makeSlowCard()
{
    const QString slowCard = "/dev/mapper/card";
    const QString partition = cardDisk + '1';
    asRoot(formatted("[ ! -e %1 ] || dmsetup remove %1", slowCard));
    asRoot(formatted("printf 'label: dos\\n,,c\\n' | sfdisk -q --lock -w always -W always %1; udevadm settle",
                     cardDisk));
    asRoot(formatted(
        "modules=/usr/lib/uml/modules/$(uname -r)/kernel/drivers/md; insmod $modules/dm-mod.ko || true; "
        "insmod $modules/dm-delay.ko || true; "
        "dmsetup create %2 --table \"0 $(blockdev --getsz %1) delay %1 0 0 %1 0 20\"; udevadm settle; "
        "mkfs.fat -F 32 -n BRUMELO %3 >/dev/null; udevadm trigger --settle %3; udevadm settle",
        partition, slowCard.section('/', -1), slowCard));
    waitForUDisks(slowCard, asRoot("blkid -p -s UUID -o value " + slowCard));
    // UDisks2 takes a mapped device for part of the system. Only the parent may mount it, as
    // approval.rules grants only the parent what it grants. The rule goes into place whole, since polkit
    // rereads its folder at every change.
    asRoot(formatted("[ -e %1 ] || { echo 'polkit.addRule(function (action, subject) { if (action.id == "
                     "\"%2\" && subject.user === \"parent\") return polkit.Result.YES; });' >%1.new "
                     "&& mv %1.new %1; }",
                     slowCardRule, systemMountAction));
    // polkit takes the rule up a moment later, later still on a busy machine.
    const auto isGranted = [] {
        return asUser(formatted("pkcheck --action-id %1 --process $$ >/dev/null 2>&1 && echo granted || true",
                                systemMountAction))
               == "granted";
    };
    if (!waitUntil(isGranted))
        throw Error("polkit did not take up the rule that lets the parent mount the slow card.");
    return slowCard;
}

void armPowerCut(const CutLog *log)
{
    asRoot(formatted("mkfs.fat %1 >/dev/null && mount --mkdir %1 %2", internalDisk, canaryFolder));
    const QString logging = log ? formatted("echo $cut >>%1; sync %1; ", log->path()) : QString();
    asRoot(formatted("mkfifo -m 622 %1; setsid bash -c 'echo $$ >%4; read -r cut <%1; %2echo unflushed "
                     ">%3/canary; echo b >/proc/sysrq-trigger' </dev/null >/dev/null 2>&1 &",
                     cutRequest, logging, canaryFolder, cutProcess));
}

void cutThePower(const QString &line)
{
    isCutAskedFor = true;
    std::ofstream(cutRequest.toStdString()) << line.toStdString() << '\n';
}

void awaitThePowerCut()
{
    if (!isCutAskedFor)
        return;
    // Its line may first go through the host, whose disk a busy machine keeps waiting: so the cut has no
    // moment to be expected by, but comes as long as the process that makes it lives.
    const Path process = Path("/proc") / readFile(toPath(cutProcess)).trimmed().toStdString();
    if (!waitUntil([&] { return !itemExists(process); }))
        ADD_FAILURE() << "The process that cuts the power still waits.";
}

void expectAHardCut()
{
    EXPECT_EQ(asRoot(formatted("mount --mkdir %1 %2 && ls -A %2; umount %2", internalDisk, canaryFolder)), "")
        << "The cut kept what was not flushed, so it was not hard.";
}

} // namespace brumelo::test
