#pragma once

#include "base/Path.h"

#include <QStringList>

namespace brumelo::test {

/// Puts an archive of the box's system files into the resources folder and gives its path. Each file
/// holds its own entry name.
Path installSystemFileArchive(const QStringList &entries = {"sd-card/mp3/0001.mp3", "sd-card/mp3/0002.mp3",
                                                            "sd-card/advert/0001.mp3"});

} // namespace brumelo::test
