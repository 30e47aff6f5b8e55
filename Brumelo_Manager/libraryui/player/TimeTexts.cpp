#include "libraryui/player/TimeTexts.h"

#include "base/Text.h"

#include <cmath>

namespace brumelo {

QString formatDuration(double seconds)
{
    const qint64 whole = std::max(std::llround(seconds), 0LL);
    if (whole < 3600)
        return formatPlayerTime(double(whole));
    return formatted("%1:%2:%3", whole / 3600, zeroPadded(whole / 60 % 60, 2), zeroPadded(whole % 60, 2));
}

QString formatPlayerTime(double seconds)
{
    if (!std::isfinite(seconds))
        return "0:00";
    const auto whole = qint64(seconds);
    return formatted("%1:%2", whole / 60, zeroPadded(whole % 60, 2));
}

} // namespace brumelo
