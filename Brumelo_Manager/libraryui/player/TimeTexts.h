#pragma once

#include <QString>

namespace brumelo {

/// A running clock, in whole seconds and without hours: "62:05".
QString formatPlayerTime(double seconds);

} // namespace brumelo
