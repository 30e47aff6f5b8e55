#pragma once

#include <QString>

namespace brumelo {

/// A track's length, to the nearest second: "2:05", "1:02:05".
QString formatDuration(double seconds);

/// A running clock, in whole seconds and without hours: "62:05".
QString formatPlayerTime(double seconds);

} // namespace brumelo
