/*
 * Tells whether a folder is the top of a mounted volume, by asking the kernel which mount the
 * folder lies on and looking that mount up in the process's own table. The folder is opened once
 * and all questions go to that descriptor, so the answers concern the same folder even if the path
 * changes meanwhile. Whatever cannot be found out counts as a no.
 */
#include "MountTable.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumelo::formatter {

namespace {

/// The table writes a blank, tab, line feed and backslash in paths as "\" and three octal digits.
QString decoded(const QByteArray &field)
{
    const auto isOctal = [](char digit) { return digit >= '0' && digit <= '7'; };
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QByteArray digits = field.mid(i + 1, 3);
        if (field[i] == '\\' && digits.size() == 3 && std::ranges::all_of(digits, isOctal)) {
            // The digits make up one byte: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            bytes += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return QString::fromUtf8(bytes);
}

} // namespace

std::vector<Mount> parseMountTable(const QByteArray &table)
{
    std::vector<Mount> mounts;
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        bool isNumber = false;
        const int id = fields.value(0).toInt(&isNumber);
        // Field 3 is the root and field 4 the mount point. Splitting at blanks is possible because
        // those inside paths are escaped; the empty piece after the last line feed has no number
        // and drops out.
        if (fields.size() >= 5 && isNumber)
            mounts.push_back({id, decoded(fields[3]), decoded(fields[4])});
    }
    return mounts;
}

bool isVolumeRoot(int folder, const QString &mountPoint)
{
    struct statx status;
    // The call can succeed without giving the mount id, so the mask has to confirm it.
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0 || !(status.stx_mask & STATX_MNT_ID))
        return false;
    QFile table("/proc/self/mountinfo");
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const std::vector<Mount> mounts = parseMountTable(table.readAll());
    const auto mount = std::ranges::find(mounts, int(status.stx_mnt_id), &Mount::id);
    // The point has to match too, because a deeper folder such as "/media/card/a" lies on the same
    // mount as "/media/card".
    return mount != mounts.end() && mount->root == u"/" && mount->point == QDir::cleanPath(mountPoint);
}

bool isVolumeRootAt(const QString &mountPoint, dev_t device)
{
    const int folder = ::open(qUtf8Printable(mountPoint), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat status;
    const bool isRoot =
        ::fstat(folder, &status) == 0 && status.st_dev == device && isVolumeRoot(folder, mountPoint);
    ::close(folder);
    return isRoot;
}

} // namespace brumelo::formatter
