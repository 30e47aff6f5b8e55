/*
 * Builds the German status texts for the library's commands, each returned as a finished string
 * without touching any state. Texts with a count choose between a singular and a plural wording,
 * and `formatted` fills the placeholders. Folder numbers pass through `numberedFolderName`, so the
 * text names a folder as the rest of the library does. The caller decides how long a text is
 * shown, for instance by holding the guard from `beginActivity`.
 */
#include "library/model/Activities.h"

#include "base/Text.h"
#include "library/CardLayout.h"

namespace brumelo::activities {

QString deletingTracks(std::size_t count)
{
    // Exactly 1 takes the singular, so a count of 0 reads "Lösche 0 Tracks…".
    return count == 1 ? "Lösche 1 Track…" : formatted("Lösche %1 Tracks…", count);
}

QString archivingTracks(std::size_t count)
{
    return count == 1 ? "Verschiebe 1 Track ins Archiv…"
                      : formatted("Verschiebe %1 Tracks ins Archiv…", count);
}

QString assigningTracks(std::size_t count, int folderNumber)
{
    // Both wordings keep %1 and %2, since the same two arguments fill whichever is chosen.
    return formatted(count == 1 ? "Verschiebe %1 Track in Ordner %2…" : "Verschiebe %1 Tracks in Ordner %2…",
                     count, numberedFolderName(folderNumber));
}

QString reordering(int folderNumber)
{
    return formatted("Ändere die Reihenfolge in Ordner %1…", numberedFolderName(folderNumber));
}

QString converting(std::size_t count)
{
    // Importing passes the number of sources that are not MP3 yet, not the number of all sources.
    return count == 1 ? "Konvertiere 1 Datei in MP3…" : formatted("Konvertiere %1 Dateien in MP3…", count);
}

QString importing(std::size_t count, LibraryImportDestination destination)
{
    // Without a folder number the files go to the archive. The early return also keeps the empty
    // optional from being dereferenced below.
    if (!destination.folderNumber)
        return count == 1 ? "Schreibe 1 Datei ins Archiv…"
                          : formatted("Schreibe %1 Dateien ins Archiv…", count);
    return formatted(count == 1 ? "Schreibe %1 Datei in Ordner %2…" : "Schreibe %1 Dateien in Ordner %2…",
                     count, numberedFolderName(*destination.folderNumber));
}

QString creatingFolder()
{
    return "Lege einen neuen Ordner an…";
}

QString renamingFolder(int number)
{
    return formatted("Speichere den Namen von Ordner %1…", numberedFolderName(number));
}

QString trashingFolder(int number)
{
    return formatted("Verschiebe Ordner %1 in den Papierkorb…", numberedFolderName(number));
}

QString archivingFolder(int number)
{
    return formatted("Verschiebe Ordner %1 ins Archiv…", numberedFolderName(number));
}

QString restoringCollection()
{
    return "Stelle Archivsammlung wieder her…";
}

QString writingTags(std::size_t count)
{
    return count == 1 ? "Schreibe Metadaten in 1 Track…"
                      : formatted("Schreibe Metadaten in %1 Tracks…", count);
}

QString writingCover(std::size_t count)
{
    return count == 1 ? "Speichere das Cover für 1 Track…"
                      : formatted("Speichere das Cover für %1 Tracks…", count);
}

QString rewritingTrack(const Path &track)
{
    // Shows the file name alone, not its path.
    return formatted("Schreibe „%1“ neu…", fileName(track));
}

QString trashingFiles(std::size_t count)
{
    return count == 1 ? "Verschiebe 1 Datei in den Papierkorb…"
                      : formatted("Verschiebe %1 Dateien in den Papierkorb…", count);
}

QString deletingProfile(const QString &name)
{
    return formatted("Lösche das lokale Profil „%1“…", name);
}

QString removingLeftovers()
{
    return "Räume Reste unterbrochener Vorgänge auf…";
}

QString settlingMoveCopies()
{
    return "Räume Kopien abgebrochener Umzüge auf…";
}

QString countingForeignEntries()
{
    return "Suche fremde Einträge auf der SD-Karte…";
}

QString cleaningCard()
{
    return "Bereinige die SD-Karte…";
}

QString ejectingCard()
{
    return "Werfe die SD-Karte aus…";
}

} // namespace brumelo::activities
