#pragma once

#include "base/Error.h"
#include "base/Text.h"

namespace brumelo {

/// Two entries of one folder that a card would take for the same, so that one of them would be lost.
class AmbiguousNameError : public Error
{
public:
    AmbiguousNameError(const QString &first, const QString &second)
        : Error(formatted(
              "„%1“ und „%2“ unterscheiden sich nur in der Schreibweise und können nicht sicher synchronisiert werden. Bitte benenne einen der beiden Einträge um.",
              first, second))
    {
    }
};

} // namespace brumelo
