#include "platform/host/HostWording.h"

#include "base/Text.h"
#include "platform/host/Locations.h"
#include "platform/host/ToolAdvice.h"

#include <QDesktopServices>
#include <QUrl>

namespace brumelo {

namespace {

/// Where a file of the resources folder has to lie. The package links the tools that the user
/// supplies from elsewhere, and that is where they belong.
QString placeOf(const QString &name)
{
    const Path place = resourcesFolder() / name;
    std::error_code error;
    const Path target = std::filesystem::read_symlink(place, error);
    return toText(error ? place : (place.parent_path() / target).lexically_normal());
}

/// What to do about a tool that Debian packages, which we look for as a link in the resources folder.
QString packagedToolAdvice(const QString &displayName, const QString &name, const QString &package)
{
    return missingToolAdvice({displayName, package, Path("/usr/bin") / name}, resourcesFolder() / name);
}

QString ffmpegAdvice()
{
    return packagedToolAdvice("FFmpeg", "ffmpeg", "ffmpeg");
}

struct Wording
{
    QString given;
    QString here;
    /// What fills the "%1" of `here`; asked only when `given` is found.
    QString (*place)() = nullptr;
};

// That a Mac leaves its folders on a card is true on every host, but not that this computer is that
// Mac. The tools come before the sentence for any tool.
const Wording wordings[] = {
    {"Brumelo Manager für macOS", "Brumelo Manager für Linux"},
    {"auf diesem Mac.", "auf diesem Computer."},
    {"macOS-Papierkorb", "Papierkorb"},
    {"über den macOS-Dateidialog. Nicht passende Formate werden mit dem eingebetteten FFmpeg",
     "über den Dateidialog. Nicht passende Formate werden mit FFmpeg"},
    {"macOS zeigt Dateidialoge", "Die App zeigt Dateidialoge"},
    {"Festplattenvollzugriff bei Bedarf", "Administratorrechte bei Bedarf"},
    {"Für geschützte macOS-Systemordner auf manchen SD-Karten kann zusätzlicher Zugriff nötig sein.",
     "Den Ordner .Spotlight-V100, den ein Mac auf einer SD-Karte anlegt, darf dein Benutzerkonto nicht immer entfernen."},
    {"macOS kann diese Metadatenordner nach dem Entfernen erneut anlegen.",
     "Ein Mac kann diese Metadatenordner erneut anlegen, wenn die Karte das nächste Mal in einen Mac gesteckt wird."},
    {"macOS kann %1 beim nächsten Einstecken erneut anlegen.",
     "Ein Mac kann %1 erneut anlegen, wenn die Karte das nächste Mal in einen Mac gesteckt wird."},
    {"macOS kann Systemordner erneut anlegen",
     "Ein Mac kann die Systemordner erneut anlegen, wenn sie wieder in einen Mac gesteckt wird"},
    {"Wenn macOS einen Zugriff verweigert, erklärt die App, wie du Festplattenvollzugriff freigibst.",
     "Dafür und zum Formatieren fragt das System nach dem Passwort eines Administrators."},
    {"macOS hat den Zugriff auf mindestens einen Eintrag verweigert.",
     "Das System hat den Zugriff auf mindestens einen Eintrag verweigert."},
    {"Prüfe unter Systemeinstellungen → Datenschutz & Sicherheit → Festplattenvollzugriff, ob Brumelo Manager freigegeben ist. Beende und starte die App nach einer Änderung neu und wiederhole danach die Bereinigung.",
     "Prüfe, ob die Karte nicht schreibgeschützt ist und dein Benutzerkonto auf ihr schreiben darf. Wirf sie nach einer Änderung aus, stecke sie erneut ein und wiederhole danach die Bereinigung."},
    {"Der Brumelo-Systemdienst muss in den Systemeinstellungen freigegeben werden. Öffne dort Anmeldeobjekte und aktiviere den Brumelo Manager.",
     "Der Brumelo-Systemdienst braucht die Freigabe eines Administrators. Versuche es erneut und bestätige die Passwortabfrage des Systems."},
    {"FFmpeg fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.", "%1",
     ffmpegAdvice},
    {"FFmpeg fehlt im App-Paket. Installiere eine App-Version mit gebündeltem FFmpeg.", "%1", ffmpegAdvice},
    {"Gebündeltes FFmpeg fehlt.", "%1", ffmpegAdvice},
    {"Chromaprint fpcalc fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.", "%1",
     [] { return packagedToolAdvice("Chromaprint fpcalc", "fpcalc", "libchromaprint-tools"); }},
    // Debian has no Deno, and its yt-dlp does not know the option that names it.
    {"yt-dlp fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.",
     "yt-dlp fehlt. Lege yt-dlp 2025.11.12 oder neuer als ausführbare Datei „%1“ ab; das Debian-Paket ist dafür zu alt.",
     [] { return placeOf("yt-dlp"); }},
    {"Deno fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.",
     "Deno fehlt. Lege Deno als ausführbare Datei „%1“ ab.", [] { return placeOf("deno"); }},
    {" fehlt im App-Paket. Installiere eine App-Version mit gebündelten Werkzeugen.", " fehlt in „%1“.",
     [] { return toText(resourcesFolder()); }},
    {"mit dem gebündelten FFmpeg konvertiert.", "mit FFmpeg konvertiert."},
    // The box's system files are not ours to ship: the user puts their archive in place.
    {"Die gebündelten Brumelo-Systemdateien fehlen in der App.",
     "Die Brumelo-Systemdateien fehlen. Lege ihr Archiv als „%1“ ab.",
     [] { return placeOf("brumelo-sd-card.zip"); }},
    {"Das gebündelte Brumelo-SD-Paket enthält unerwartete Dateien.",
     "Das Archiv „%1“ enthält unerwartete Dateien. Es darf nur die Ordner sd-card/mp3 und sd-card/advert enthalten.",
     [] { return placeOf("brumelo-sd-card.zip"); }},
    {"Gebündelte Werkzeuge und Bibliotheken", "Werkzeuge und Bibliotheken"},
    {"Gebündelte Brumelo-ZEV SD-Systemdateien · Lizenz", "Brumelo-ZEV SD-Systemdateien · Lizenz"},
    {"Die App enthält das offizielle Brumelo-ZEV SD-Kartenpaket für die Systemordner mp3 und advert. Lizenztext und Herkunftshinweis sind im App-Bundle enthalten.",
     "Die Systemordner mp3 und advert kommen aus dem Archiv „%1“, das nicht zu Brumelo Manager gehört. Für seine Lizenz gilt, was sein Anbieter angibt.",
     [] { return placeOf("brumelo-sd-card.zip"); }},
    {"Apple-Systemframeworks", "Systembibliotheken"},
    {"(macOS music library manager)", "(Linux music library manager)"},
};

// No Linux desktop has either pane.
QUrl addressOf(SettingsPane)
{
    return {};
}

} // namespace

QString hostText(QString text)
{
    for (const Wording &wording : wordings) {
        if (text.contains(wording.given))
            text.replace(wording.given,
                         wording.place ? formatted(wording.here, wording.place()) : wording.here);
    }
    return text;
}

bool hostHasSettingsPane(SettingsPane pane)
{
    return addressOf(pane).isValid();
}

void openSettingsPane(SettingsPane pane)
{
    if (hostHasSettingsPane(pane))
        QDesktopServices::openUrl(addressOf(pane));
}

} // namespace brumelo
