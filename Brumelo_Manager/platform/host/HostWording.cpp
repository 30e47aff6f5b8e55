#include "platform/host/HostWording.h"

#include <QDesktopServices>
#include <QUrl>

namespace brumelo {

namespace {

struct Wording
{
    QString given;
    QString here;
};

// Texts about what macOS leaves on a card are true on every host and do not belong here.
const Wording wordings[] = {
    {"Brumelo Manager für macOS", "Brumelo Manager für Linux"},
    {"auf diesem Mac.", "auf diesem Computer."},
    {"macOS-Papierkorb", "Papierkorb"},
    {"über den macOS-Dateidialog. Nicht passende Formate werden mit dem eingebetteten FFmpeg",
     "über den Dateidialog. Nicht passende Formate werden mit FFmpeg"},
    {"macOS zeigt Dateidialoge", "Die App zeigt Dateidialoge"},
    {"Festplattenvollzugriff bei Bedarf", "Administratorrechte bei Bedarf"},
    {"Wenn macOS einen Zugriff verweigert, erklärt die App, wie du Festplattenvollzugriff freigibst.",
     "Dafür und zum Formatieren fragt das System nach dem Passwort eines Administrators."},
    {"macOS hat den Zugriff auf mindestens einen Eintrag verweigert.",
     "Das System hat den Zugriff auf mindestens einen Eintrag verweigert."},
    {"Prüfe unter Systemeinstellungen → Datenschutz & Sicherheit → Festplattenvollzugriff, ob Brumelo Manager freigegeben ist. Beende und starte die App nach einer Änderung neu und wiederhole danach die Bereinigung.",
     "Prüfe, ob die Karte nicht schreibgeschützt ist und dein Benutzerkonto auf ihr schreiben darf. Wirf sie nach einer Änderung aus, stecke sie erneut ein und wiederhole danach die Bereinigung."},
    {"Der Brumelo-Systemdienst muss in den Systemeinstellungen freigegeben werden. Öffne dort Anmeldeobjekte und aktiviere den Brumelo Manager.",
     "Der Brumelo-Systemdienst braucht die Freigabe eines Administrators. Versuche es erneut und bestätige die Passwortabfrage des Systems."},
    {"Apple-Systemframeworks", "Systembibliotheken"},
    {"im App-Bundle enthalten", "im Programmpaket enthalten"},
};

// No Linux desktop has either pane.
QUrl addressOf(SettingsPane)
{
    return {};
}

} // namespace

QString hostText(QString text)
{
    for (const Wording &wording : wordings)
        text.replace(wording.given, wording.here);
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
