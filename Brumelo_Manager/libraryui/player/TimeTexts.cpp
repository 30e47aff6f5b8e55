/*
 * Turns seconds into minutes and zero-padded seconds, truncating, so 3725.9 gives "62:05";
 * non-finite input gives "0:00".
 */
#include "libraryui/player/TimeTexts.h"

#include "base/Text.h"

#include <cmath>

namespace brumelo {

QString formatPlayerTime(double seconds)
{
    if (!std::isfinite(seconds))
        return "0:00";
    const auto whole = qint64(seconds);
    return formatted("%1:%2", whole / 60, zeroPadded(whole % 60, 2));
}

} // namespace brumelo
