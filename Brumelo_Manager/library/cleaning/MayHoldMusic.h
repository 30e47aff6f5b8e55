#pragma once

#include "platform/files/FileInfo.h"

#include <QStringList>

namespace brumelo {

/// The files at or below `entry` that may hold music, each as `shownPath` continued below it: those
/// with an extension that the import takes, what fsck.fat (".REC") and chkdsk (".CHK") made of lost
/// clusters, and whatever lies in the folders of lost files that chkdsk ("FOUND.000") and Android
/// ("LOST.DIR") make. Only what removing `entry` would take. Blocks.
QStringList filesThatMayHoldMusic(const DirectoryEntry &entry, const QString &shownPath);

} // namespace brumelo
