#pragma once

#include "base/Error.h"
#include "base/Text.h"

namespace brumelo {

/// Why a profile cannot be put on a card as it stands.
class SyncError : public Error
{
public:
    /// Two entries of one folder that a card would take for the same, so that one of them would be lost.
    static SyncError ambiguousNames(const QString &first, const QString &second)
    {
        return SyncError(formatted(
            "„%1“ und „%2“ unterscheiden sich nur in der Schreibweise und können nicht sicher synchronisiert werden. Bitte benenne einen der beiden Einträge um.",
            first, second));
    }

    static SyncError profileChanged()
    {
        return SyncError(
            "Das lokale Profil hat sich seit der Vorschau geändert. Bitte erstelle eine neue Vorschau.");
    }

private:
    explicit SyncError(QString message) : Error(std::move(message)) {}
};

} // namespace brumelo
