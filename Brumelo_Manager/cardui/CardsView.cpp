/*
 * Programs, reads, erases and exports cards over one of several reader routes, with a draft as the
 * source of what is written. Button actions go through run(), which marks the route as busy, lets
 * perform() do the work and reports errors; refresh() then derives the widget states from the
 * route, the draft and the card model. On the ACR122U route a polling coroutine also keeps the
 * last read card up to date, and it pauses while an operation is busy. On the box route a
 * programmed card stays pending until the user leaves the menu.
 */
#include "cardui/CardsView.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "cardui/Notes.h"
#include "cardui/actions/LastReadRow.h"
#include "cardui/actions/LibraryContextPane.h"
#include "cardui/content/CardEditor.h"
#include "cardui/content/DumpExport.h"
#include "cardui/routes/ConnectionPane.h"
#include "cardui/routes/Routes.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

constexpr std::chrono::milliseconds pollInterval(1500);

QString progressText(CardRoute route, const CardModel &cards)
{
    // The reader service words its own progress, such as the request to hold a card to it; the
    // other routes have a fixed text.
    if (route == CardRoute::rc522)
        return cards.rc522Reader().status();
    return route == CardRoute::brumelo ? "Brumelo-Menü wird vorbereitet…" : "Kommunikation mit dem Reader…";
}

} // namespace

CardsView::CardsView(AppModel &app, QWidget *parent)
    : QWidget(parent),
      m_app(app),
      m_draft(app.library()),
      m_routePicker(routePicker("Kartenleser")),
      m_connection(new ConnectionPane(app.cards(), ConnectionPane::Place::cardScreen)),
      m_routeHint(caption())
{
    setLayout(column(
        {
            screenHeader("NFC-Karten",
                         "Ordnerkarten, Wiedergabemodi und Admin-Karten programmieren oder auslesen."),
            divider(),
            expanding(form({
                formSection("Programmierweg", {formRow("Kartenleser", m_routePicker), m_connection}),
                new CardEditor(m_draft, app.library()),
                cardSection(),
            })),
            divider(),
            column({m_routeHint}, {.margins = sides(20, 10)}),
        },
        {.spacing = 0}));

    // The picker reports a position, which is looked up in allCardRoutes.
    connect(m_routePicker, &SegmentedPicker::picked, this,
            [this](int index) { setRoute(allCardRoutes[index]); });
    connect(m_connection, &ConnectionPane::failed, this,
            [this](const QString &message) { m_app.reportError(message); });
    connect(&m_draft, &CardDraft::changed, this, &CardsView::refresh);
    connect(&app.cards(), &CardModel::changed, this, &CardsView::refresh);
    refresh();
}

CardsView::~CardsView()
{
    // The polling coroutine uses members of this view, so it must be told to stop before they are
    // destroyed.
    m_pollStop.request_stop();
}

QWidget *CardsView::cardSection()
{
    m_lastReadRow = new LastReadRow;
    m_libraryContext = new LibraryContextPane(m_app.library());
    m_progress = new ProgressRow;
    m_pendingHint = new SymbolLabel("wave.3.right", "Karte auf den Brumelo-Leser legen", TextStyle::body,
                                    Tone::secondary);
    m_modifierNote = infoNote(
        "Der serielle Brumelo-Menüassistent kann diese Sonderkarte nicht anlegen. Nutze einen ACR122U-Reader oder exportiere einen Dump.");
    m_protocolNote = infoNote("Sonder- und Admin-Karten benötigen die RC522-Firmware mit Protokoll v2.");

    return formSection("Karte", {
                                    m_lastReadRow,
                                    column({actionRow(), m_progress, m_pendingHint}, {.spacing = 10}),
                                    m_modifierNote,
                                    m_protocolNote,
                                    m_libraryContext,
                                });
}

QLayout *CardsView::actionRow()
{
    m_readButton =
        button("Karte lesen", "doc.text.magnifyingglass", [this] { run(CardAction::read).detach(); });
    m_programButton =
        prominent(button("Programmieren", "wave.3.right", [this] { programTapped().detach(); }));
    m_exportButton = button("Dump exportieren…", "square.and.arrow.up", [this] { exportDump().detach(); });
    // Both buttons leave the box's menu in the same way. refreshActionRow() decides when each is
    // shown.
    m_cancelButton = button("Abbrechen", [this] { endSerialAssistant(); });
    m_finishButton = button("Fertig", [this] { endSerialAssistant(); });
    m_eraseButton = destructive(button("Karte löschen", "eraser", [this] { eraseTapped().detach(); }));
    return row({m_readButton, m_programButton, m_exportButton, stretch(), m_cancelButton, m_finishButton,
                m_eraseButton});
}

void CardsView::showEvent(QShowEvent *event)
{
    // A window that comes back from being minimised keeps its route.
    if (event->spontaneous())
        setRoute(m_route);
    else
        restoreRouteAndRefresh();
}

void CardsView::hideEvent(QHideEvent *)
{
    // Minimising the window also ends up here; showEvent() starts the polling again through
    // setRoute().
    m_pollStop.request_stop();
}

void CardsView::restoreRouteAndRefresh()
{
    m_app.cards().refreshReaders();
    m_app.cards().refreshSerialPorts();
    setRoute(defaultRoute());
}

void CardsView::setRoute(CardRoute route)
{
    m_route = route;
    // A stop source cannot be reset once it was used, so a new one takes its place and the old one
    // stops the previous poll. This also makes it possible to call setRoute() with the current
    // route to restart polling.
    std::exchange(m_pollStop, {}).request_stop();
    if (route == CardRoute::acr122u)
        pollPCSCCard(m_pollStop.get_token()).detach();
    refresh();
}

void CardsView::setLastRead(const LastRead &lastRead)
{
    // Polling delivers the same card again and again; the widgets are updated only when something
    // differs.
    if (!assign(m_lastRead, lastRead))
        return;
    m_lastReadRow->setLastRead(lastRead);
    m_libraryContext->setCard(lastRead.card);
}

void CardsView::refresh()
{
    // The enum value serves as the picker position, so allCardRoutes must keep the order of the
    // enum.
    m_routePicker->setCurrentIndex(int(m_route));
    m_connection->setRoute(m_route);
    m_routeHint->setText(routeHint(m_route));
    m_modifierNote->setVisible(m_route == CardRoute::brumelo && m_draft.isModifierCard());
    m_protocolNote->setVisible(needsNewerFirmware(m_app.cards(), m_route, m_draft));
    refreshActionRow();
}

void CardsView::refreshActionRow()
{
    const CardModel &cards = m_app.cards();
    const bool busy = m_busyRoute.has_value();
    // After programming through the box the menu stays open, so a new read, write or export has to
    // wait until that is finished.
    const bool isIdle = !busy && !m_brumeloWritePending;
    // The box route can only program, so it never counts as ready for reading or erasing.
    const bool isReaderReady = m_route != CardRoute::brumelo && isRouteReady(cards, m_route);

    m_readButton->setEnabled(isIdle && isReaderReady);
    m_programButton->setEnabled(isIdle && canWrite(cards, m_route, m_draft));
    m_exportButton->setEnabled(isIdle);
    m_cancelButton->setVisible(m_brumeloWritePending || m_busyRoute == CardRoute::brumelo);
    m_finishButton->setVisible(m_brumeloWritePending);
    // While the menu is being prepared, leaving must stay possible even though the box is being
    // keyed; otherwise it waits until the keying is over.
    for (QPushButton *leavesMenu : {m_cancelButton, m_finishButton})
        leavesMenu->setEnabled(m_busyRoute == CardRoute::brumelo || !cards.isKeyingBox());
    m_eraseButton->setVisible(m_route != CardRoute::brumelo);
    // On the RC522 route erasing needs protocol 2. An unknown version compares unequal to 2 and
    // keeps the button disabled.
    m_eraseButton->setEnabled(!busy && isReaderReady
                              && (m_route != CardRoute::rc522 || cards.rc522Reader().protocolVersion() == 2));

    m_progress->setVisible(busy);
    // Uses the route the operation was started on, since m_route may have changed in the meantime.
    if (busy)
        m_progress->setText(progressText(*m_busyRoute, cards));
    m_pendingHint->setVisible(!busy && m_brumeloWritePending);
}

Task<> CardsView::programTapped()
{
    if (co_await confirmOverwrite(this, m_route))
        co_await run(CardAction::program);
}

Task<> CardsView::eraseTapped()
{
    if (co_await confirmErase(this, m_route))
        co_await run(CardAction::erase);
}

Task<> CardsView::run(CardAction action)
{
    // Set before the first suspension, so the poll keeps away from the reader and the refreshed
    // buttons prevent a second start.
    m_busyRoute = m_route;
    clearLastRead();
    refresh();
    try {
        co_await perform(action, m_route);
    } catch (const Cancelled &) {
        // The user left the box's menu while it was being prepared.
    } catch (const std::exception &error) {
        m_app.reportError(error);
    }
    // Reached after success, cancellation and reported errors alike; otherwise the buttons would
    // stay disabled.
    m_busyRoute.reset();
    refresh();
}

Task<> CardsView::perform(CardAction action, CardRoute route)
{
    const LastRead result =
        co_await (action == CardAction::read    ? readCard(m_app, route)
                  : action == CardAction::erase ? eraseCard(m_app, route)
                                                : programCard(m_app, route, m_draft.makeCard()));
    setLastRead(result);
    // Only a read replaces the draft, and only if a card could be decoded; other results leave the
    // user's input as it is.
    if (action == CardAction::read && result.card)
        m_draft.load(*result.card);
    // Not reached if the step above throws, so a cancelled or failed preparation leaves nothing
    // pending.
    if (route == CardRoute::brumelo)
        m_brumeloWritePending = true;
}

Task<> CardsView::exportDump()
{
    try {
        // The card is fixed before the save dialog, so file content, file name and message all
        // describe the same card.
        const BrumeloCard card = m_draft.makeCard();
        if (co_await saveDump(this, card, dumpFileName(card)))
            m_app.setStatus(formatted("Kartendump exportiert: %1", card.title()));
    } catch (const std::exception &error) {
        m_app.reportError(error);
    }
}

void CardsView::endSerialAssistant()
{
    try {
        // If this throws, the pending flag remains and the user can try again with the same
        // buttons.
        m_app.cards().leaveAdminMenu();
        m_brumeloWritePending = false;
        refresh();
    } catch (const SerialError &error) {
        m_app.reportError(error);
    }
}

Task<> CardsView::pollPCSCCard(std::stop_token stop)
{
    QString previousUID;
    // The first look happens at once. The delay is the loop's step, so each continue below also
    // waits 1.5 s before the next look.
    for (;; co_await delay(pollInterval, stop)) {
        if (m_busyRoute)
            continue;
        const PCSCCardResult found = co_await peekAtCard(m_app.cards());
        // An operation may have started, or the poll been stopped, while the reader was asked. The
        // result is then outdated and is dropped.
        if (m_busyRoute || stop.stop_requested())
            continue;

        // What else is known about a card holds only while that very card lies on the reader.
        // Writing and erasing name no UID; they acted on the card that was seen before them.
        const QString knownUID = m_lastRead.uid.isEmpty() ? previousUID : m_lastRead.uid;
        // After a write m_lastRead has no UID; if the last poll saw "04A1" and this one does too,
        // the remaining details are kept. Another card, or none, starts from an empty record.
        LastRead next = !found.uid.isEmpty() && found.uid == knownUID ? m_lastRead : LastRead();
        // The UID is remembered even when it is empty, so a card that was seen to leave and is put
        // back counts as new.
        next.uid = previousUID = found.uid;
        next.card = found.card;
        setLastRead(next);
    }
}

} // namespace brumelo
