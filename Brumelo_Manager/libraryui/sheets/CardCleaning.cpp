/*
 * Words the question before a card is cleaned, and runs the cleaning once it is started. The
 * message groups files by folder and shortens long lists so that it stays readable. The run
 * cleans, ejects the card if asked to, reloads the library unless the card was ejected, and ends
 * with a status and a result sheet; a failed cleaning ends earlier with an error.
 */
#include "libraryui/sheets/CardCleaning.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "libraryui/sheets/CleanCardResultView.h"
#include "platform/host/HostWording.h"

#include <algorithm>
#include <span>

namespace brumelo {

namespace {

QString statusOf(const CleanCardResult &result)
{
    // The order sets the priority: an incomplete cleaning outranks any word about ejecting, and
    // the hint about system folders comes only if no ejection succeeded or failed.
    if (!result.isComplete())
        return "Kartenbereinigung mit Problemen abgeschlossen";
    if (result.wasEjected)
        return "SD-Karte bereinigt und ausgeworfen";
    if (result.ejectError)
        return "SD-Karte bereinigt, Auswerfen fehlgeschlagen";
    return result.systemFoldersMayReappear.isEmpty()
               ? "SD-Karte bereinigt"
               : hostText("SD-Karte bereinigt · macOS kann Systemordner erneut anlegen");
}

using Folder = std::pair<QString, QStringList>;

/// Those of `files` that lie directly in the same folder, in the order of their first file.
std::vector<Folder> byFolder(const QStringList &files)
{
    std::vector<Folder> folders;
    for (const QString &file : files) {
        // Drops the last path section: "05/a.mp3" gives "05", and a file at the top level gives an
        // empty name, which namedFilesOf words separately.
        const QString folder = file.section('/', 0, -2);
        auto found = std::ranges::find(folders, folder, &Folder::first);
        if (found == folders.end())
            found = folders.insert(folders.end(), {folder, {}});
        found->second << file;
    }
    return folders;
}

constexpr qsizetype namedPerFolder = 3;

// Counting one file would take as many words as naming it.
bool isCounted(const Folder &folder)
{
    // Four files are all named. Of five, three are named and two counted, so the count is never 1.
    return folder.second.size() > namedPerFolder + 1;
}

/// A folder's files, or its first few and how many more it holds.
QString namedFilesOf(const Folder &folder)
{
    const auto &[name, files] = folder;
    QStringList parts;
    for (const QString &file : isCounted(folder) ? files.first(namedPerFolder) : files)
        parts << formatted("„%1“", file);
    if (!isCounted(folder))
        return parts.join(", ");
    return formatted("%1 und %2 weitere Dateien %3", parts.join(", "), files.size() - namedPerFolder,
                     name.isEmpty() ? QString("auf der obersten Ebene") : formatted("in „%1“", name));
}

/// Every file by its path; of many, those of the first folders, so that the question stays readable.
QString namedFiles(const QStringList &files)
{
    constexpr std::size_t namedFolders = 4;
    const std::vector<Folder> folders = byFolder(files);
    // Works like the limit for files: five folders are all named, while of six the first four are
    // named and the files of the other two are summed up.
    const bool isCut = folders.size() > namedFolders + 1;
    const auto named = std::span(folders).first(isCut ? namedFolders : folders.size());

    QStringList parts;
    for (const Folder &folder : named)
        parts << namedFilesOf(folder);
    if (isCut) {
        qsizetype rest = 0;
        for (const Folder &folder : std::span(folders).subspan(namedFolders))
            rest += folder.second.size();
        parts << formatted("%1 weitere Dateien in %2 weiteren Ordnern", rest, folders.size() - namedFolders);
    }
    // Shortened parts contain commas themselves, so semicolons then separate the folders. Plain
    // commas remain if every file is named.
    return parts.join(isCut || std::ranges::any_of(named, isCounted) ? "; " : ", ");
}

} // namespace

QString cleanConfirmationMessage(const CleanPreview &preview)
{
    QStringList systemFolders{".Spotlight-V100", ".fseventsd"};
    // Keeps just those names that the preview lists at the card's root, so both sentences about
    // system folders are left out if neither is there.
    systemFolders.removeIf([&preview](const QString &name) { return !preview.rootItems.contains(name); });

    // Files that may hold music are not added, since the message presents them as part of these
    // entries.
    const std::size_t entries = preview.rootItems.size() + preview.malformedFiles.size();
    QString message =
        formatted(entries == 1 ? "Es wird %1 nicht zum Brumelo-Schema passender Eintrag entfernt."
                               : "Es werden %1 nicht zum Brumelo-Schema passende Einträge entfernt.",
                  entries);
    if (const qsizetype count = preview.mayHoldMusic.size(); count == 1)
        message +=
            formatted(" Darunter ist eine Datei, die Musik enthalten kann; sie wird endgültig gelöscht: %1.",
                      namedFiles(preview.mayHoldMusic));
    else if (count > 1)
        message += formatted(
            " Darunter sind %1 Dateien, die Musik enthalten können; sie werden endgültig gelöscht: %2.",
            count, namedFiles(preview.mayHoldMusic));
    if (!systemFolders.isEmpty())
        message += formatted(" Erkannte Systemordner: %1.", systemFolders.join(", "));
    message += " Ordnernummern bleiben erhalten; nötige Tracknummern werden angepasst.";
    if (!systemFolders.isEmpty())
        message += hostText(" macOS kann diese Metadatenordner nach dem Entfernen erneut anlegen.");
    return message;
}

// Both references are used after the awaits, so app and window must outlive the run.
Task<> startCleanRun(AppModel &app, QWidget &window, bool ejectAfterwards)
{
    LibraryModel &library = app.library();
    // Remembered before the first await, to tell later whether the library still shows the card
    // that was cleaned.
    const std::optional<Path> root = library.rootURL();
    CleanCardResult result;
    try {
        result = co_await library.cleanCard();
    } catch (const std::exception &error) {
        // The cleaning may have changed part of the card before it failed, so the library is read
        // again before the error is reported. No result sheet follows.
        library.reload();
        app.reportError(error);
        co_return;
    }

    // A card with remaining problems is not ejected. A failure in this block, including the one
    // for a changed card, is kept as ejectError in the result and doesn't discard the finished
    // cleaning.
    if (result.isComplete() && ejectAfterwards) {
        try {
            // Another card may have been opened during the run.
            if (library.rootURL() != root)
                throw LibraryError(LibraryError::volumeNotEjectable);
            co_await library.ejectCard();
            result.wasEjected = true;
        } catch (const std::exception &error) {
            result.ejectError = messageOf(error);
        }
    }
    // After an ejection there is no card left to read; in the other cases the library must show
    // the cleaned state.
    if (!result.wasEjected)
        library.reload();
    app.setStatus(statusOf(result));
    (new CleanCardResultView(result, &window))->present();
}

} // namespace brumelo
