/*
 * Holds one row for each of three routes to a card and shows the one that matches the current
 * route. Picks and button presses go from the row to CardModel or its RC522 reader, and the
 * model's changed signal brings the result back through refresh. The pane itself keeps just the
 * route and whether the box may be connected; devices and link states are read from the model each
 * time.
 */
#include "cardui/routes/ConnectionPane.h"

#include "base/Text.h"
#include "cardui/routes/DeviceRow.h"
#include "widgets/Layout.h"
#include "widgets/controls/Label.h"

namespace brumelo {

// The row functions read m_place, and pcscReaderPane puts m_readerStatus into its row, so both
// members must stay declared before the rows.
ConnectionPane::ConnectionPane(CardModel &cards, Place place)
    : m_cards(cards),
      m_place(place),
      m_readerStatus(label()),
      m_boxRow(serialPortPane()),
      m_readerRow(pcscReaderPane()),
      m_rc522Row(rc522PortPane())
{
    setLayout(column({m_boxRow, m_readerRow, m_rc522Row}));
    connect(&cards, &CardModel::changed, this, &ConnectionPane::refresh);
    refresh();
}

void ConnectionPane::setRoute(CardRoute route)
{
    m_route = route;
    refresh();
}

// Affects only the button that connects; disconnecting a box that is already connected is not held
// back by it.
void ConnectionPane::setBoxConnectable(bool isConnectable)
{
    m_isBoxConnectable = isConnectable;
    refresh();
}

void ConnectionPane::addBoxButton(QWidget *button)
{
    m_boxRow->addTrailing(button);
}

DeviceRow *ConnectionPane::serialPortPane()
{
    using enum DeviceRow::StatePlace;
    // In the box settings the state replaces the picker once connected; elsewhere it stands below.
    const auto statePlace = m_place == Place::boxSettings ? insteadOfPicker : belowPicker;
    auto *pane = m_place == Place::cardScreen ? new DeviceRow("Port", "Aktualisieren", statePlace)
                                              : new DeviceRow("Serieller Port", "Suchen", statePlace);
    connect(pane, &DeviceRow::devicePicked, &m_cards, &CardModel::setSelectedSerialPort);
    connect(pane, &DeviceRow::refreshRequested, &m_cards, &CardModel::refreshSerialPorts);
    connect(pane, &DeviceRow::connectRequested, this, [this] { watch(m_cards.connectSerial()).detach(); });
    connect(pane, &DeviceRow::disconnectRequested, &m_cards, &CardModel::disconnectSerial);
    return pane;
}

// setLink is not called for this row, so no connect button appears: a reader is only searched for
// and picked.
DeviceRow *ConnectionPane::pcscReaderPane()
{
    auto *pane = new DeviceRow("Reader", m_place == Place::cardScreen ? "Reader suchen" : "Suchen");
    pane->addTrailing(m_readerStatus);
    m_readerStatus->setVisible(m_place == Place::cardScreen);
    connect(pane, &DeviceRow::devicePicked, &m_cards, &CardModel::setSelectedReader);
    connect(pane, &DeviceRow::refreshRequested, &m_cards, &CardModel::refreshReaders);
    return pane;
}

DeviceRow *ConnectionPane::rc522PortPane()
{
    auto *pane = new DeviceRow("ESP32-Port", "Suchen");
    RC522ReaderService *reader = &m_cards.rc522Reader();
    connect(pane, &DeviceRow::devicePicked, reader, &RC522ReaderService::setSelectedPort);
    connect(pane, &DeviceRow::refreshRequested, reader, &RC522ReaderService::refreshPorts);
    connect(pane, &DeviceRow::connectRequested, this, [this] { watch(m_cards.connectRC522()).detach(); });
    connect(pane, &DeviceRow::disconnectRequested, reader,
            [reader] { reader->disconnect("Verbindung getrennt."); });
    return pane;
}

// Stands in for a caller: the tasks are detached, so nobody awaits them to receive an exception.
// It becomes the failed signal instead.
Task<> ConnectionPane::watch(Task<> connecting)
{
    try {
        co_await connecting;
    } catch (const std::exception &error) {
        emit failed(messageOf(error));
    }
}

void ConnectionPane::refresh()
{
    m_boxRow->setVisible(m_route == CardRoute::brumelo);
    m_readerRow->setVisible(m_route == CardRoute::acr122u);
    m_rc522Row->setVisible(m_route == CardRoute::rc522);
    refreshSerialPortPane();
    refreshPCSCReaderPane();
    refreshRC522PortPane();
}

void ConnectionPane::refreshSerialPortPane()
{
    m_boxRow->setDevices(m_cards.serialPorts(), m_cards.selectedSerialPort());
    if (m_cards.serialConnected()) {
        const auto &version = m_cards.firmwareVersion();
        // The button now disconnects, and is off while configuringSettings() holds. An unknown
        // firmware version still counts as connected and changes only the text.
        m_boxRow->setLink({
            .connectedText =
                version ? formatted("Verbunden · %1", *version) : "Verbunden · Firmwareversion nicht erkannt",
            .isEnabled = !m_cards.configuringSettings(),
        });
    } else {
        m_boxRow->setLink({
            .isConnecting = m_cards.serialConnecting(),
            .isEnabled = m_isBoxConnectable && !m_cards.selectedSerialPort().isEmpty(),
        });
    }
}

void ConnectionPane::refreshPCSCReaderPane()
{
    // A reader has no link state here; a list with at least one name counts as ready.
    const bool hasReader = !m_cards.readerNames().isEmpty();
    m_readerRow->setDevices(m_cards.readerNames(), m_cards.selectedReader());
    m_readerStatus->setText(hasReader ? "Reader bereit" : "Kein Smartcard-Reader gefunden");
    m_readerStatus->setTone(hasReader ? Tone::success : Tone::secondary);
}

void ConnectionPane::refreshRC522PortPane()
{
    const RC522ReaderService &reader = m_cards.rc522Reader();
    // The box and the RC522 reader must not share a port, so the connect button is off when the
    // chosen one is already connected to the box, and also when none is chosen.
    const QString &port = reader.selectedPort();
    m_rc522Row->setDevices(reader.ports(), port);
    if (reader.isConnected())
        m_rc522Row->setLink({.connectedText = reader.protocolVersion() == 1 ? "Verbunden · Firmware v1"
                                                                            : "Verbunden · Protokoll v2"});
    else
        m_rc522Row->setLink({.isEnabled = !port.isEmpty() && m_cards.connectedSerialPort() != port});
}

} // namespace brumelo
