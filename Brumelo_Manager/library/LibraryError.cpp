/*
 * Turns an error case into the German text that the user reads, and hands both to the base class.
 * Each constructor calls the `textOf` overload for its enum, so the wording is fixed when the
 * error is made and the case stays available to code that reacts to it. `PartialCoverError` has no
 * cases and builds its sentence from two counts, a file name and a reason.
 */
#include "library/LibraryError.h"

#include "base/Text.h"
#include "platform/host/HostWording.h"

namespace brumelo {

namespace {

// A free function, so that the constructor can call it while the base class is not yet built.
// `detail` fills the %1 of the first six cases; the others ignore it, and passing one there loses
// it silently.
QString textOf(LibraryErrorCase errorCase, const QString &detail)
{
    // There is no default, so a compiler that checks switches over enums can point out a new case
    // that has no text yet.
    switch (errorCase) {
    case LibraryError::symbolicLink:
        return formatted("Der symbolische Link „%1“ kann nicht sicher synchronisiert werden.", detail);
    case LibraryError::archiveRestoreRollbackFailed:
        return formatted(
            "Die Wiederherstellung ist fehlgeschlagen und konnte nicht vollständig zurückgesetzt werden. Prüfe die Profilordner: %1",
            detail);
    case LibraryError::storageMigrationSourceUnavailable:
        return formatted(
            "Die Quelldaten „%1“ sind nicht erreichbar. Verbinde das Laufwerk mit diesen Daten erneut.",
            detail);
    case LibraryError::trackChanged:
        return formatted("Die Datei „%1“ wurde inzwischen verändert oder verschoben.", detail);
    case LibraryError::storageMigrationDestinationLost:
        return formatted(
            "Der Zielordner „%1“ ist nicht mehr erreichbar, wohl weil sein Laufwerk getrennt wurde. Es wurde nichts verschoben: Alle Daten liegen weiter am bisherigen Ort.",
            detail);
    case LibraryError::profileDestinationLost:
        return formatted(
            "Der Ordner „%1“ für das neue Profil ist nicht mehr erreichbar, wohl weil sein Laufwerk getrennt wurde. Das Profil wurde nicht angelegt, und es wurde nichts verschoben.",
            detail);
    case LibraryError::noCard:
        return "Bitte zuerst eine Brumelo-SD-Karte auswählen.";
    case LibraryError::cardRemoved:
        // Also what `LibraryModel::closedLibrary` gives for a command that arrives after its card
        // was found gone.
        return "Die SD-Karte wurde entfernt oder gewechselt. Auf ihr wurde nichts geändert.";
    case LibraryError::cardChanged:
        // The promised rescan is not started here: `LibraryModel::change` reloads when it catches
        // this case or `trackChanged`. Code that throws it elsewhere has to see to the rescan
        // itself.
        return "Die geöffnete SD-Karte hat sich seit dem Einlesen geändert. Sie wird neu eingelesen; bitte prüfe ihren Inhalt und versuche es dann noch einmal.";
    case LibraryError::noFolder:
        // `LibraryModel` also throws this when no profile is active or when a folder number is not
        // in its lists.
        return "Bitte einen Ordner auswählen.";
    case LibraryError::noFolderSlots:
        // The 99 is written out and has to follow `maximumFolderNumber` in CardLayout.h.
        return "Alle 99 Brumelo-Ordner sind belegt.";
    case LibraryError::trackLimit:
        // Likewise tied to `maximumTrackCount`.
        return "Pro Ordner sind maximal 255 Tracks möglich.";
    case LibraryError::volumeNotEjectable:
        return "Die geöffnete SD-Karte kann nicht sicher ausgeworfen werden.";
    case LibraryError::invalidProfileName:
        return "Bitte einen Profilnamen eingeben.";
    case LibraryError::profileNotFound:
        return "Das lokale Bibliotheksprofil wurde nicht gefunden.";
    case LibraryError::invalidSyncTarget:
        return "Die SD-Karte ist nicht erreichbar oder kann nicht mit diesem Profil synchronisiert werden.";
    case LibraryError::profileBoundToDifferentVolume:
        return "Dieses Profil ist einer anderen SD-Karte zugeordnet. Bitte erstelle eine neue Synchronisierungsvorschau.";
    case LibraryError::syncTargetChanged:
        return "Die ausgewählte SD-Karte hat sich seit der Vorschau geändert. Bitte erstelle eine neue Vorschau.";
    case LibraryError::invalidSyncPath:
        return "Der Synchronisierungspfad ist ungültig.";
    case LibraryError::profileStorageBusy:
        return "Der Speicherort kann während einer laufenden Synchronisierung nicht geändert werden.";
    case LibraryError::profileStorageUnavailable:
        return "Der aktuelle Profilspeicher ist nicht erreichbar. Verbinde das Laufwerk erneut und versuche es noch einmal.";
    case LibraryError::invalidProfileStorageDestination:
        return "Der neue Speicherort darf nicht innerhalb des bisherigen Profilspeichers liegen und diesen auch nicht enthalten.";
    case LibraryError::profileStorageDestinationNotEmpty:
        return "Am gewählten Speicherort liegen bereits Dateien. Bitte wähle einen leeren Ordner.";
    case LibraryError::profileStorageMigrationFailed:
        return "Die lokalen Profile konnten am neuen Speicherort nicht vollständig geprüft werden. Der bisherige Speicherort bleibt erhalten.";
    case LibraryError::unassignedStorageUnavailable:
        // Not only thrown: the model also shows this text as the archive's state while the drive
        // is away.
        return "Das Archivlaufwerk ist nicht angeschlossen. Verbinde es erneut, um auf die archivierten Medien zuzugreifen.";
    case LibraryError::unassignedStorageReadOnly:
        return "Der Archivspeicher ist schreibgeschützt. Prüfe das Laufwerk und die Zugriffsrechte.";
    case LibraryError::archiveNameMigrationConflict:
        // Blocks writing to the archive for as long as the model holds a migration warning.
        return "Die alten und neuen Archivordner müssen erst zusammengeführt werden. Prüfe den Hinweis zum Archivpfad in den Einstellungen.";
    case LibraryError::storageMigrationDestinationUnavailable:
        return "Der gewählte Zielspeicherort ist nicht erreichbar. Verbinde das Laufwerk und versuche es erneut.";
    case LibraryError::archiveRestoreDestinationUnavailable:
        return "Der ausgewählte Brumelo-Ordner ist nicht mehr frei. Bitte wähle einen anderen leeren Ordner.";
    case LibraryError::archiveRestoreSourceUnavailable:
        return "Die Archivsammlung ist nicht mehr verfügbar. Bitte lade das Archiv erneut.";
    case LibraryError::storageMigrationVerificationFailed:
        return "Die kopierten Daten stimmen nicht vollständig mit der Quelle überein. Die bisherige Zuordnung bleibt bestehen.";
    case LibraryError::profileHoldsOtherStores:
        return "Im Ordner dieses Profils liegen weitere Daten von Brumelo Manager, etwa ein anderes Profil oder das Archiv. Ziehe sie zuerst an einen anderen Ort um und lösche das Profil dann.";
    case LibraryError::volumeHoldsStores:
        return "Auf diesem Laufwerk liegen lokale Profile oder das Archiv von Brumelo Manager. Es wird nicht formatiert; ziehe die Daten zuerst an einen anderen Ort um.";
    }
    // Reached only by a value that is none of the enumerators, which would be undefined behaviour.
    // Every case above therefore has to return.
    Q_UNREACHABLE();
}

QString textOf(AudioImportErrorCase errorCase, const QString &extension)
{
    switch (errorCase) {
    case AudioImportError::unsupported:
        // The dot belongs to the text, so `extension` comes without one: "xyz" gives "Das Format
        // .xyz …".
        return formatted("Das Format .%1 wird nicht unterstützt.", extension);
    case AudioImportError::converterMissing:
        return hostText("FFmpeg fehlt im App-Paket. Installiere eine App-Version mit gebündeltem FFmpeg.");
    case AudioImportError::conversionFailed:
        return "Die Audiodatei konnte nicht nach MP3 konvertiert werden.";
    }
    Q_UNREACHABLE();
}

} // namespace

// The same `errorCase` goes to the base and into the text, so the two cannot disagree.
LibraryError::LibraryError(Case errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

// `extension` matters for `unsupported` alone; the other two cases can leave it out.
AudioImportError::AudioImportError(Case errorCase, const QString &extension)
    : CasedError(errorCase, textOf(errorCase, extension))
{
}

// The tracks are covered in order, so `coveredCount` is also the position of the one that refused.
// With 4 of 5 covered, 4 + 1 == 5: the last track refused, and it alone is named. With 2 of 5, the
// third refused and the text includes the tracks after it. A single track gives 0 + 1 == 1 and the
// first wording. The placeholders are numbered because the file name, %3, stands before the
// counts.
PartialCoverError::PartialCoverError(qsizetype coveredCount, qsizetype trackCount, const QString &fileName,
                                     const QString &reason)
    : Error(formatted(
          coveredCount + 1 == trackCount
              ? "„%3“ hat es nicht erhalten (gespeichert ist es in %1 von %2 Tracks): %4"
              : "„%3“ und die Tracks danach haben es nicht erhalten (gespeichert ist es in %1 von %2 "
                "Tracks): %4",
          coveredCount, trackCount, fileName, reason))
{
}

} // namespace brumelo
