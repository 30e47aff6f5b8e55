/*
 * Runs reading, programming and erasing on the device that belongs to a route, then reports in the
 * status bar. Both programming functions share writeCard and differ in their texts. Exceptions
 * from the devices pass through to the caller before the status is set, so the status tells only
 * of success. Just peekAtCard turns an error into an empty result.
 */
#include "cardui/actions/CardActions.h"

#include "base/Text.h"

namespace brumelo {

namespace {

constexpr auto assistantStarted = "Brumelo-Schreibassistent gestartet; folge den Audioansagen.";

// The card is taken by value, so the coroutine keeps its own copy across the awaits. What comes
// back depends on the route: the RC522 gives its own result, the ACR122U branch repeats the card
// that was sent, without a UID, and the box gives an empty result because the card is yet to be
// written.
Task<LastRead> writeCard(CardModel &cards, CardRoute route, BrumeloCard card)
{
    if (route == CardRoute::rc522)
        co_return co_await cards.rc522Reader().write(card);
    if (route == CardRoute::acr122u) {
        co_await cards.reader().write(card, cards.selectedReader());
        co_return LastRead{.card = card, .isBrumelo = true};
    }
    co_await cards.writeCardViaBox(card);
    co_return LastRead();
}

} // namespace

Task<LastRead> readCard(AppModel &app, CardRoute route)
{
    CardModel &cards = app.cards();
    LastRead result;
    if (route == CardRoute::rc522) {
        result = co_await cards.rc522Reader().read();
    } else {
        // Every route but the RC522 ends up here, also the box's, so callers must keep that one
        // out.
        const PCSCCardResult found = co_await cards.reader().read(cards.selectedReader());
        // isBrumelo follows from a decoded card, so on this route a result without a card counts
        // as holding no Brumelo data.
        result = {.uid = found.uid, .card = found.card, .isBrumelo = found.card.has_value()};
    }
    app.setStatus(result.card ? "Karte ausgelesen" : "Unprogrammierte Karte");
    co_return result;
}

Task<LastRead> programCard(AppModel &app, CardRoute route, BrumeloCard card)
{
    const LastRead result = co_await writeCard(app.cards(), route, card);
    app.setStatus(route == CardRoute::rc522     ? "Karte über RC522 programmiert und verifiziert"
                  : route == CardRoute::acr122u ? "Karte erfolgreich programmiert"
                                                : assistantStarted);
    co_return result;
}

Task<LastRead> eraseCard(AppModel &app, CardRoute route)
{
    CardModel &cards = app.cards();
    // Erasing by PC/SC adds nothing to this, so its result has no UID; the RC522 fills in UID and
    // type from its read-back.
    LastRead result{.isEmpty = true};
    if (route == CardRoute::rc522) {
        const RC522CardResult readBack = co_await cards.rc522Reader().erase();
        result.uid = readBack.uid;
        result.cardType = readBack.cardType;
    } else {
        co_await cards.reader().erase(cards.selectedReader());
    }
    app.setStatus("Brumelo-Datenbereich gelöscht und verifiziert");
    co_return result;
}

Task<QString> programFolderCard(AppModel &app, CardRoute route, BrumeloCard card, int folderNumber)
{
    // Only the RC522 branch uses the result, for the type and UID in its text.
    const LastRead result = co_await writeCard(app.cards(), route, card);
    const QString folder = zeroPadded(folderNumber, 2);
    if (route == CardRoute::rc522) {
        app.setStatus(formatted("RC522-Karte für Ordner %1 programmiert", folder));
        co_return formatted("Karte erfolgreich programmiert und verifiziert · %1 · UID %2", result.cardType,
                            result.uid);
    }
    if (route == CardRoute::acr122u) {
        app.setStatus(formatted("Karte für Ordner %1 programmiert", folder));
        co_return "Karte erfolgreich programmiert.";
    }
    app.setStatus(assistantStarted);
    co_return "Brumelo-Schreibassistent läuft. Folge den Audioansagen, lege die Karte auf und klicke nach der Bestätigung auf „Fertig“.";
}

Task<PCSCCardResult> peekAtCard(CardModel &cards)
{
    try {
        co_return co_await cards.reader().read(cards.selectedReader());
    } catch (const Error &) {
        co_return PCSCCardResult();
    }
}

} // namespace brumelo
