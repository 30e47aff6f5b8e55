#include "base/Text.h"
#include "library/volumes/BrumeloCardPreparation.h"
#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"
#include "support/library/SystemFileArchive.h"
#include "system/Guest.h"
#include "system/PowerCuts.h"

#include <QRegularExpression>

#include <atomic>
#include <span>
#include <thread>

namespace brumelo::test {
namespace {

using namespace std::chrono_literals;

using PreparationCut = GuestTest;

/// Announcements and adverts, each holding its own entry name.
QStringList systemFiles()
{
    QStringList entries;
    for (const auto &[folder, count] : {std::pair{"mp3", 12}, std::pair{"advert", 8}}) {
        for (int number = 1; number <= count; ++number)
            entries << formatted("sd-card/%1/%2.mp3", folder, QString::number(number).rightJustified(4, '0'));
    }
    return entries;
}

/// Where the file is on the card.
Path onCard(const BrumeloMountedVolume &card, const QString &entry)
{
    return card.url / toPath(entry.section('/', 1));
}

/// A card that loses power a few writes after the first system file took its name: each file is then
/// whole or absent, since a file that the box cannot play passes for present at the next preparation.
TEST_F(PreparationCut, KeepsEverySystemFileWholeOrAbsentOnceOneHasItsName)
{
    constexpr int writesOfTheCard[] = {1, 2, 4, 8};
    const QString partition = cardDisk + '1';
    const QStringList entries = systemFiles();
    const CutLog log;
    const QStringList lines = log.lines();
    if (lines.contains("passed"))
        return;
    const QStringList done = lines.filter(QRegularExpression("^cut "));
    if (!done.isEmpty()) {
        expectAHardCut();
        const QString repairs = asRoot(formatted("fsck.fat -a %1 || [ $? = 1 ]", partition));
        BrumeloMountedVolume card = mountAsUser(partition);
        for (const QString &entry : entries) {
            if (fileInfo(onCard(card, entry)))
                EXPECT_EQ(readFile(onCard(card, entry)), entry.toUtf8())
                    << entry.toStdString() << " after the " << done.back().toStdString()
                    << "; fsck.fat: " << repairs.toStdString();
        }
        installSystemFileArchive(entries);
        BrumeloCardPreparation::prepareVolume(card.url);
        for (const QString &entry : entries)
            EXPECT_EQ(readFile(onCard(card, entry)), entry.toUtf8()) << entry.toStdString();
        asRoot(formatted("umount %1", partition));
        ASSERT_FALSE(HasFailure());
    }
    if (done.size() == std::size(writesOfTheCard))
        return log.record("passed");
    ASSERT_EQ(testing::UnitTest::GetInstance()->failed_test_count(), 0);

    const int writes = writesOfTheCard[done.size()];
    const QString slowCard = makeSlowCard();
    const BrumeloMountedVolume card = mountAsUser(slowCard);
    installSystemFileArchive(entries);
    armPowerCut();
    log.record(formatted("cut %1 writes after the first file took its name", writes));
    // The preparation flushes the card before it returns: one more look after that shows whether its
    // writes went far enough for the cut.
    std::atomic<bool> isPrepared = false;
    std::jthread cutter([&](const std::stop_token &stop) {
        const auto lookUntil = [&](const auto &holds) {
            while (!stop.stop_requested()) {
                const bool wasPrepared = isPrepared;
                if (holds())
                    return true;
                if (wasPrepared)
                    return false;
                std::this_thread::sleep_for(100us);
            }
            return false;
        };
        const Path first = onCard(card, entries.front());
        const bool isNamed = lookUntil([&] {
            const auto info = fileInfo(first);
            return info && info->size == entries.front().size();
        });
        const qint64 start = writesCompleted(slowCard);
        if (isNamed && lookUntil([&] { return writesCompleted(slowCard) >= start + writes; }))
            cutThePower(QString::number(writes));
    });
    BrumeloCardPreparation::prepareVolume(card.url);
    isPrepared = true;
    cutter.join();
    awaitThePowerCut();
    FAIL() << "The preparation ended before the power failed.";
}

} // namespace
} // namespace brumelo::test
