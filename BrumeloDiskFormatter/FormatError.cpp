/*
 * Turns an error into the German text that the application receives. Only two cases use the
 * detail: one puts it behind a fixed beginning, the other sends it alone, so it has to be a full
 * sentence there.
 */
#include "FormatError.h"

namespace brumelo::formatter {

QString FormatError::text() const
{
    // Without a default branch the compiler can warn when a new case has no text.
    switch (errorCase) {
    case diskutil:
        // A busy card, for example, gives "Formatieren fehlgeschlagen: Ein Programm greift noch
        // auf die Karte zu."
        return "Formatieren fehlgeschlagen: " + detail;
    case invalidTarget:
        return "Das ausgewählte Volume ist kein gültiges Wechsellaufwerk.";
    case targetChanged:
        return "Das ausgewählte Laufwerk hat sich seit der Auswahl geändert.";
    case notRemovable:
        return "Interne Laufwerke können mit dieser Funktion nicht formatiert werden.";
    case unsupportedCapacity:
        return "Für Brumelo ist nur eine Karte mit höchstens 32 GB freigegeben.";
    case cannotInspectDisk:
        return "Die Eigenschaften des Laufwerks konnten nicht sicher geprüft werden.";
    case mountFailed:
        return "Die formatierte Karte konnte nicht wieder eingehängt werden.";
    case cleanupInvalidTarget:
        return "Der geschützte Systemordner liegt nicht direkt auf einem gültigen externen Volume.";
    case cleanupNotRemovable:
        return "Geschützte Systemordner dürfen nur auf Wechselspeichern entfernt werden.";
    case directoryNotAllowed:
        return "Der angeforderte Ordner ist für diese privilegierte Bereinigung nicht freigegeben.";
    case directoryStillPresent:
        return "Der Systemordner ist nach dem Löschversuch weiterhin vorhanden.";
    case fileSystem:
        return detail;
    }
    // Every case above returns, so only a value outside the enum could arrive here, which is
    // undefined behaviour in a release build.
    Q_UNREACHABLE();
}

} // namespace brumelo::formatter
