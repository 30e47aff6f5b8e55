#include "libraryui/sheets/CardCleaning.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "libraryui/sheets/CleanCardResultView.h"

namespace brumelo {

namespace {

QString statusOf(const CleanCardResult &result)
{
    if (!result.isComplete())
        return "Kartenbereinigung mit Problemen abgeschlossen";
    if (result.wasEjected)
        return "SD-Karte bereinigt und ausgeworfen";
    if (result.ejectError)
        return "SD-Karte bereinigt, Auswerfen fehlgeschlagen";
    return result.systemFoldersMayReappear.isEmpty()
               ? "SD-Karte bereinigt"
               : "SD-Karte bereinigt · macOS kann Systemordner erneut anlegen";
}

} // namespace

QString cleanConfirmationMessage(const CleanPreview &preview)
{
    QStringList systemFolders{".Spotlight-V100", ".fseventsd"};
    systemFolders.removeIf([&preview](const QString &name) { return !preview.rootItems.contains(name); });

    const std::size_t count = preview.rootItems.size() + preview.malformedFiles.size();
    QString message =
        formatted(count == 1 ? "Es wird %1 nicht zum Brumelo-Schema passender Eintrag entfernt."
                             : "Es werden %1 nicht zum Brumelo-Schema passende Einträge entfernt.",
                  count);
    if (QStringList music = entriesThatMayHoldMusic(preview); !music.isEmpty()) {
        for (QString &name : music)
            name = formatted("„%1“", name);
        message += formatted(" Darunter sind Dateien, die Musik enthalten können: %1.", music.join(", "));
    }
    if (!systemFolders.isEmpty())
        message += formatted(" Erkannte Systemordner: %1.", systemFolders.join(", "));
    message += " Ordnernummern bleiben erhalten; nötige Tracknummern werden angepasst.";
    if (!systemFolders.isEmpty())
        message += " macOS kann diese Metadatenordner nach dem Entfernen erneut anlegen.";
    return message;
}

Task<> startCleanRun(AppModel &app, QWidget &window, bool ejectAfterwards)
{
    LibraryModel &library = app.library();
    const std::optional<Path> root = library.rootURL();
    CleanCardResult result;
    try {
        result = co_await library.cleanCard();
    } catch (const std::exception &error) {
        library.reload();
        app.reportError(error);
        co_return;
    }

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
    if (!result.wasEjected)
        library.reload();
    app.setStatus(statusOf(result));
    (new CleanCardResultView(result, &window))->present();
}

} // namespace brumelo
