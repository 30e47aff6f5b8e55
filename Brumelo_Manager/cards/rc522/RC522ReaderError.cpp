/*
 * Builds the errors of the RC522 reader, pairing each case with its German text. Most texts are
 * fixed; only those for opening the port and for the reader's own reports take in values from
 * outside. The numbers in the fixed texts, such as the baud rate, are plain words that do not
 * follow a change made elsewhere.
 */
#include "cards/rc522/RC522ReaderError.h"

#include "base/Text.h"

namespace brumelo {

using Case = RC522ReaderErrorCase;

RC522ReaderError RC522ReaderError::open(const QString &port, const QString &reason)
{
    return {Case::open, formatted("Port %1 kann nicht geöffnet werden: %2", port, reason)};
}

RC522ReaderError RC522ReaderError::reader(const QString &message, qint64 code)
{
    // Code 19 gives "RC522 (19): " and the message, while 0 leaves out the parentheses.
    return {Case::reader,
            code == 0 ? formatted("RC522: %1", message) : formatted("RC522 (%1): %2", code, message)};
}

RC522ReaderError RC522ReaderError::noPort()
{
    return {Case::noPort, "Bitte den seriellen Port des ESP32 auswählen."};
}

RC522ReaderError RC522ReaderError::configure()
{
    return {Case::configure, "Der RC522-Port konnte nicht auf 115200 Baud konfiguriert werden."};
}

RC522ReaderError RC522ReaderError::disconnected()
{
    return {Case::disconnected, "Der RC522-Leser ist nicht verbunden."};
}

RC522ReaderError RC522ReaderError::alreadyBusy()
{
    return {Case::alreadyBusy, "Der Leser wartet noch auf eine Karte."};
}

RC522ReaderError RC522ReaderError::notReady()
{
    return {Case::notReady, "Der ESP32/RC522 hat sich nicht gemeldet. Prüfe Firmware, Kabel und Port."};
}

RC522ReaderError RC522ReaderError::timeout()
{
    // The 45 seconds are part of the text and have to agree with the time that the caller really
    // waits.
    return {Case::timeout, "Zeitüberschreitung. Lege die Karte innerhalb von 45 Sekunden auf den RC522."};
}

RC522ReaderError RC522ReaderError::invalidResponse()
{
    return {Case::invalidResponse, "Der RC522 hat ungültige Kartendaten zurückgegeben."};
}

RC522ReaderError RC522ReaderError::verificationFailed()
{
    return {Case::verificationFailed, "Der Schreibvorgang wurde vom RC522 nicht korrekt zurückgelesen."};
}

RC522ReaderError RC522ReaderError::firmwareNeedsUpdate()
{
    // The text names protocol version 2, so it fits only functions that need exactly this version.
    return {
        Case::firmwareNeedsUpdate,
        "Diese Funktion benötigt die RC522-Firmware mit Protokollversion 2. Bitte aktualisiere die ESP32-Firmware."};
}

} // namespace brumelo
