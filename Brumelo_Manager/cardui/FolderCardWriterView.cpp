/*
 * Builds a dialog that turns one folder into a card draft and writes it by the chosen route or
 * exports it as a dump. Changes of the draft, the card model and the route all lead to refresh,
 * which derives texts and button states from the draft, m_route, m_writingRoute and
 * m_brumeloWritePending. A write by a card reader is over when its call returns. A write by the
 * box has only started by then: it stays pending until endAssistant has left the admin menu, on
 * finishing, cancelling or closing.
 */
#include "cardui/FolderCardWriterView.h"

#include "base/Text.h"
#include "cardui/Notes.h"
#include "cardui/actions/CardActions.h"
#include "cardui/content/DumpExport.h"
#include "cardui/content/PlaybackModeSelector.h"
#include "cardui/routes/ConnectionPane.h"
#include "cardui/routes/Routes.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"

namespace brumelo {

// The section and button helpers called inside setContent create the widgets that refresh touches,
// so refresh and the connections to it come after the content. m_valueRows takes m_draft and must
// stay declared behind it.
FolderCardWriterView::FolderCardWriterView(AppModel &app, const MusicFolder &folder, QWidget *parent)
    : Sheet("NFC-Karte programmieren", parent),
      m_app(app),
      m_draft(folder.number),
      m_valueRows(m_draft),
      m_route(defaultRoute()),
      m_result(named(new SymbolLabel("info.circle.fill", {}), "result")),
      m_routeHint(caption()),
      m_adminNote(infoNote("Admin-Karten benötigen die RC522-Firmware mit Protokoll v2."))
{
    const QString subtitle =
        formatted(folder.tracks.size() == 1 ? "%1 · Ordner %2 · %3 Track" : "%1 · Ordner %2 · %3 Tracks",
                  folder.displayName(), zeroPadded(folder.number, 2), folder.tracks.size());
    setContent(column(
                   {
                       column({title(windowTitle()),
                               label(subtitle, TextStyle::body, Tone::secondary)->elided(Qt::ElideMiddle)},
                              {.spacing = 4, .margins = {0, 0, 0, 6}}),
                       expanding(scrolling(
                           column({playbackSection(), readerSection(), stretch()}, {.spacing = 16}))),
                       m_result,
                       m_adminNote,
                       m_routeHint,
                       buttonRow(),
                   },
                   {.spacing = 12}),
               QSize(700, 610));
    m_result->hide();

    connect(&m_draft, &CardDraft::changed, this, &FolderCardWriterView::refresh);
    connect(&app.cards(), &CardModel::changed, this, &FolderCardWriterView::refresh);
    // Both scans start after the connections, so a change they report reaches refresh.
    app.cards().refreshReaders();
    app.cards().refreshSerialPorts();
    refresh();
}

QWidget *FolderCardWriterView::playbackSection()
{
    m_folderNote = caption();
    // The mode selector goes above the value rows and the folder note below them; refresh fills
    // the note.
    LayoutItems rows = m_valueRows.rows();
    rows.insert(rows.begin(), new PlaybackModeSelector("Modus", m_draft));
    rows.emplace_back(m_folderNote);
    return formSection("Wiedergabe", rows);
}

QWidget *FolderCardWriterView::readerSection()
{
    SegmentedPicker *routes = routePicker("Schreibweg");
    // Set before the signal is connected, so it can't call storeRoute while widgets that refresh
    // needs don't exist yet. The enum value serves as picker index here and the index picks from
    // allCardRoutes below, so both must keep the same order.
    routes->setCurrentIndex(int(m_route));
    connect(routes, &SegmentedPicker::picked, this, [this](int index) { storeRoute(allCardRoutes[index]); });

    m_connection = new ConnectionPane(m_app.cards(), ConnectionPane::Place::folderWriter);
    connect(m_connection, &ConnectionPane::failed, this,
            [this](const QString &message) { showResult(message); });
    m_readerNote = caption();
    return formSection("Kartenleser", {formRow("Schreibweg", routes), m_connection, m_readerNote});
}

QLayout *FolderCardWriterView::buttonRow()
{
    m_cancelButton = button("Abbrechen", [this] { cancelAssistant(); });
    m_finishButton = button("Fertig", [this] { finishAssistant(); });
    // Detached, because a click handler can't await the coroutine; it reports its own outcome
    // through showResult.
    m_exportButton = button("Dump exportieren…", "square.and.arrow.up", [this] { exportDump().detach(); });
    m_programButton = prominent(button({}, "wave.3.right", [this] { writeTapped().detach(); }));
    return row({stretch(), cancelButton("Schließen"), m_cancelButton, m_finishButton, m_exportButton,
                m_programButton});
}

void FolderCardWriterView::refresh()
{
    const CardDraft::Values &values = m_draft.values();
    m_valueRows.refresh();
    m_folderNote->setText(playsFolder(values.mode)
                              ? formatted("Die Karte verweist auf Ordner %1.", zeroPadded(values.folder, 2))
                              : "Dieser Modus verwendet keine Ordnernummer.");
    m_connection->setRoute(m_route);
    // Any running write blocks this, not just one by the box, since the optional is tested for a
    // value and not for a route.
    m_connection->setBoxConnectable(!m_writingRoute);
    m_readerNote->setTextOrHide(readerNote());
    m_adminNote->setVisible(needsNewerFirmware(m_app.cards(), m_route, m_draft));
    m_routeHint->setText(routeHint(m_route));
    refreshButtons();
}

void FolderCardWriterView::refreshButtons()
{
    // A write by the box passes through two states: m_writingRoute is set while the call runs,
    // then m_brumeloWritePending while the box waits for the card. Export and programming stay
    // disabled in both.
    const bool isIdle = !m_writingRoute && !m_brumeloWritePending;
    m_cancelButton->setVisible(m_brumeloWritePending);
    m_finishButton->setVisible(m_brumeloWritePending);
    m_exportButton->setEnabled(isIdle);
    m_programButton->setEnabled(isIdle && canWrite(m_app.cards(), m_route, m_draft));
    m_programButton->setText(m_writingRoute          ? "Lese/Schreibe Karte…"
                             : m_brumeloWritePending ? "Warte auf Karte…"
                                                     : "Karte programmieren");
}

QString FolderCardWriterView::readerNote() const
{
    const CardModel &cards = m_app.cards();
    // The empty text hides the note, as refresh passes it to setTextOrHide.
    if (m_route == CardRoute::brumelo)
        return {};
    if (m_route == CardRoute::rc522)
        return cards.rc522Reader().status();
    return cards.readerNames().isEmpty() ? "Kein PC/SC-Reader gefunden."
                                         : "Karte auf den ausgewählten Reader legen, wenn die App wartet.";
}

void FolderCardWriterView::showResult(const QString &message, bool succeeded)
{
    // The symbol depends on m_brumeloWritePending, so callers must update that flag first. With a
    // write pending, a message that isn't a success counts as information; otherwise it counts as
    // an error.
    if (succeeded)
        m_result->setSymbol("checkmark.circle.fill", Tone::success);
    else if (m_brumeloWritePending)
        m_result->setSymbol("info.circle.fill", Tone::secondary);
    else
        m_result->setSymbol("exclamationmark.triangle.fill", Tone::danger);
    m_result->setText(message);
    m_result->show();
}

void FolderCardWriterView::storeRoute(CardRoute route)
{
    m_route = route;
    // The constructor starts from defaultRoute(), so the choice is stored there as well as in this
    // sheet. A write already running keeps the route it copied.
    setDefaultRoute(route);
    refresh();
}

Task<> FolderCardWriterView::writeTapped()
{
    if (co_await confirmOverwrite(this, m_route))
        co_await writeCard();
}

Task<> FolderCardWriterView::writeCard()
{
    // Copied because m_route can change while the write is awaited. If the box's write is started
    // and another route picked meanwhile, the flag set below must still follow the box.
    const CardRoute route = m_route;
    m_writingRoute = route;
    m_result->hide();
    refresh();
    try {
        // makeCard runs inside the try, so a draft that fails validation ends in the catch with
        // its message, before any device is addressed.
        const QString message =
            co_await programFolderCard(m_app, route, m_draft.makeCard(), m_draft.values().folder);
        // Set before showResult, which picks its symbol by this flag. For the box the message is
        // therefore shown as information and not as success.
        m_brumeloWritePending = route == CardRoute::brumelo;
        showResult(message, !m_brumeloWritePending);
    } catch (const std::exception &error) {
        showResult(messageOf(error));
    }
    // Reached after success and failure alike; without the reset, the export and program buttons
    // would stay disabled.
    m_writingRoute.reset();
    refresh();
}

Task<> FolderCardWriterView::exportDump()
{
    // Read before the first await, so that the file name and the status text name the same folder
    // even if the draft is edited while the export is running.
    const int folder = m_draft.values().folder;
    try {
        const BrumeloCard card = m_draft.makeCard();
        // When saveDump gives false, neither the result line nor the status bar changes.
        if (co_await saveDump(this, card, folderDumpFileName(folder, card.mode))) {
            showResult("Kartendump erfolgreich exportiert (1.024 Byte).", true);
            m_app.setStatus(formatted("Kartendump für Ordner %1 exportiert", zeroPadded(folder, 2)));
        }
    } catch (const std::exception &error) {
        showResult(messageOf(error));
    }
}

// Leaves the admin menu and only then clears the pending flag. On a SerialError the flag stays
// set, so the buttons to finish and cancel remain and the user can try again; false tells the
// callers neither to close nor to report an end.
bool FolderCardWriterView::endAssistant()
{
    try {
        m_app.cards().leaveAdminMenu();
    } catch (const SerialError &error) {
        showResult(error.message());
        return false;
    }
    m_brumeloWritePending = false;
    refresh();
    return true;
}

void FolderCardWriterView::finishAssistant()
{
    if (endAssistant())
        accept();
}

void FolderCardWriterView::cancelAssistant()
{
    if (endAssistant())
        showResult("Schreibvorgang abgebrochen.");
}

void FolderCardWriterView::reject()
{
    // Once the sheet is gone, nothing would end the box's assistant, and the box would program the
    // next card laid on it. Keys still being sent are stopped.
    if (m_brumeloWritePending || m_writingRoute == CardRoute::brumelo)
        endAssistant();
    // Closes whatever endAssistant returned, unlike finishAssistant. A write by one of the card
    // readers is left to run on.
    Sheet::reject();
}

} // namespace brumelo
