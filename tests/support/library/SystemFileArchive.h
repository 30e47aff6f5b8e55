#pragma once

#include "base/Path.h"

#include <QStringList>

namespace brumelo::test {

enum class FolderEntries { no, yes };

/// Puts an archive of the box's system files into the resources folder and gives its path. Each file
/// holds its own entry name. With folder entries, it is made as `zip -r sd-card` makes it.
Path installSystemFileArchive(const QStringList &entries = {"sd-card/mp3/0001.mp3", "sd-card/mp3/0002.mp3",
                                                            "sd-card/advert/0001.mp3"},
                              FolderEntries folders = FolderEntries::no);

} // namespace brumelo::test
