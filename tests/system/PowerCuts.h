#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Pulling the plug on the guest: its kernel reboots in place without a flush, so whatever it had not
/// handed to its disk is lost. Each cut ends a boot; the test that made it checks, in the next boot,
/// what the one before left.
namespace brumelo::test {

/// Lines kept in a file of the host, which outlives the guest's boots: what a test did before each cut.
class CutLog
{
public:
    /// Named after the running test.
    CutLog();

    const QString &path() const { return m_path; }
    QStringList lines() const;
    /// Also printed.
    void record(const QString &line) const;

private:
    QString m_path;
};

/// The same bytes at every boot, since the guest's memory does not outlive a cut.
QByteArray noise(quint32 seed, qsizetype size);

/// What fsck.fat makes of chains that no entry holds.
bool isRecoveredChain(const QString &path);

/// Of a disk such as the slow card, since the guest started.
qint64 writesCompleted(const QString &disk);

/// The card's first partition on a device whose every write takes 20 ms, as on an SD card and not a
/// moment as in a file of the host. That holds the kernel's writes of one flush apart. It has FAT32;
/// only the parent may mount it.
QString makeSlowCard();

/// Readies the cut that `cutThePower` sets off. With a log, the cut first writes the line that
/// `cutThePower` was given into it, which takes a moment.
void armPowerCut(const CutLog *log = nullptr);

/// Returns at once; the power fails a moment later.
void cutThePower(const QString &line);

/// Returns only where the power did not fail: at once when `cutThePower` was not called.
void awaitThePowerCut();

/// That the last cut lost what was not flushed: else it proves nothing.
void expectAHardCut();

} // namespace brumelo::test
