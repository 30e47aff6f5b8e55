/*
 * Builds the errors of the serial link, each pairing a case for the code with a German text for
 * the user, into which the port and the system's reason are inserted where known.
 */
#include "cards/box/SerialError.h"

#include "base/Text.h"

namespace brumelo {

SerialError SerialError::open(const QString &port, const QString &reason)
{
    return {SerialErrorCase::open,
            formatted("Serieller Port %1 kann nicht geöffnet werden: %2", port, reason)};
}

SerialError SerialError::io(const QString &reason)
{
    return {SerialErrorCase::io, formatted("Serielle Kommunikation fehlgeschlagen: %1", reason)};
}

// The message is shown as given, so callers pass a complete sentence.
SerialError SerialError::invalid(const QString &message)
{
    return {SerialErrorCase::invalid, message};
}

SerialError SerialError::configure()
{
    return {SerialErrorCase::configure,
            "Der serielle Port konnte nicht auf 115200 Baud konfiguriert werden."};
}

SerialError SerialError::disconnected()
{
    return {SerialErrorCase::disconnected, "Keine Verbindung zum Brumelo."};
}

} // namespace brumelo
