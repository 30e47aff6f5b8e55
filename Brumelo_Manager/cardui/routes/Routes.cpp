/*
 * Maps each card route to its picker label, its hint, its readiness test and its confirmation.
 * Nothing is stored here: the tests ask CardModel afresh on each call, so an answer holds only
 * until the model changes. canWrite joins the other two tests and adds the limits of the box
 * itself, while the two confirm functions suspend the caller until the user has answered.
 */
#include "cardui/routes/Routes.h"

#include "widgets/dialogs/Prompts.h"

namespace brumelo {

SegmentedPicker *routePicker(const QString &accessibleName)
{
    return new SegmentedPicker(accessibleName, {"Über Brumelo", "ACR122U Reader", "ESP32 / RC522"});
}

QString routeHint(CardRoute route)
{
    switch (route) {
    case CardRoute::brumelo:
        return "Brumelo muss im Leerlauf sein. Für USB-Steuerung muss SerialInputAsCommand in der Firmware aktiviert sein. Folge den Audioansagen und lege die Karte auf, wenn Brumelo dazu auffordert.";
    case CardRoute::acr122u:
        return "ACR122U unterstützt MIFARE Mini, Classic 1K/4K und Ultralight/NTAG21x.";
    case CardRoute::rc522:
        return "ESP32 per USB verbinden. Der RC522 wartet nach jedem Auftrag auf eine Karte und verifiziert Schreibvorgänge.";
    }
    // The cases above all return, so a route without a case of its own would end here in undefined
    // behaviour; a new one needs a case in both switches.
    Q_UNREACHABLE();
}

bool isRouteReady(const CardModel &cards, CardRoute route)
{
    switch (route) {
    case CardRoute::brumelo:
        return cards.serialConnected();
    case CardRoute::acr122u:
        return !cards.selectedReader().isEmpty();
    case CardRoute::rc522:
        return cards.rc522Reader().isConnected();
    }
    Q_UNREACHABLE();
}

bool needsNewerFirmware(const CardModel &cards, CardRoute route, const CardDraft &draft)
{
    // An admin draft on an RC522 with protocol 1 gives true, while the same draft on the ACR122U
    // gives false.
    return route == CardRoute::rc522 && cards.rc522Reader().protocolVersion() == 1
           && (draft.isModifierCard() || draft.values().mode == PlaybackMode::admin);
}

bool canWrite(const CardModel &cards, CardRoute route, const CardDraft &draft)
{
    // This refusal belongs to the box alone, so isKeyingBox does not hold up the two readers.
    if (route == CardRoute::brumelo && (draft.isModifierCard() || cards.isKeyingBox()))
        return false;
    return isRouteReady(cards, route) && !needsNewerFirmware(cards, route, draft);
}

Task<bool> confirmOverwrite(QWidget *parent, CardRoute route)
{
    if (route != CardRoute::rc522)
        co_return true;
    co_return co_await confirm(
        parent, "Brumelo-Kartendaten überschreiben?",
        "Der RC522 beschreibt nur den Brumelo-Datenbereich und liest ihn anschließend zur Prüfung zurück.",
        {.title = "Kartendaten schreiben", .isDestructive = true});
}

Task<bool> confirmErase(QWidget *parent, CardRoute route)
{
    if (route != CardRoute::rc522)
        co_return true;
    co_return co_await confirm(
        parent, "Brumelo-Datenbereich löschen?",
        "Es werden nur Classic-Block 4 oder NTAG-Seiten 8–11 gelöscht. UID und Kartenkonfiguration bleiben unverändert.",
        {.title = "Datenbereich löschen", .isDestructive = true});
}

} // namespace brumelo
