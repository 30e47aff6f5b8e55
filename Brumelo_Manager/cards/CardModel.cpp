/*
 * Holds the state of the card readers and the box for the screens, and announces changes with
 * changed(). Tasks that key the box first require a connection, then build a key sequence and hand
 * it to keyBox, which raises a busy flag, sends the keys and records whether the menu stays open.
 * leaveAdminMenu and the destructor first stop a running sequence through m_sequenceStop and then
 * send the leave key.
 */
#include "cards/CardModel.h"

#include "base/Assign.h"

namespace brumelo {

namespace {

QString keptOrFirst(const QString &selection, const QStringList &choices)
{
    // An empty list gives an empty selection, since value(0) returns an empty string there.
    return choices.contains(selection) ? selection : choices.value(0);
}

} // namespace

CardModel::CardModel(std::shared_ptr<SmartCardService> smartCards, Path deviceFolder)
    : m_deviceFolder(std::move(deviceFolder)),
      m_reader(std::move(smartCards)),
      m_rc522Reader(m_deviceFolder),
      m_serialPorts(BrumeloSerialService::availablePorts(m_deviceFolder))
{
    connect(&m_rc522Reader, &RC522ReaderService::changed, this, &CardModel::changed);
    connect(&m_serial, &BrumeloSerialService::unplugged, this, &CardModel::disconnectSerial);
}

CardModel::~CardModel()
{
    // Otherwise the box would wait on in its menu, ready to program the next card laid on it.
    m_sequenceStop.request_stop();
    // m_serialAdminMenuActive is set only after a sequence has ended, so isKeyingBox is needed for
    // one that is cut off midway.
    if (serialConnected() && (m_serialAdminMenuActive || isKeyingBox())) {
        try {
            m_serial.send(adminMenu::leaveKey);
        } catch (const SerialError &) {
            // The box is gone already.
        }
    }
}

// The caller must keep the result in a named variable, or the flag falls again at once. The return
// type is deduced, so this definition has to stand above its callers.
auto CardModel::raise(bool &flag)
{
    flag = true;
    emit changed();
    return onExit(this, [this, &flag] {
        flag = false;
        emit changed();
    });
}

void CardModel::setSelectedReader(const QString &name)
{
    if (assign(m_selectedReader, name))
        emit changed();
}

void CardModel::refreshReaders()
{
    loadReaderNames().detach();
}

Task<> CardModel::loadReaderNames()
{
    const QStringList names = co_await m_reader.readerNames();
    m_readerNames = names;
    // The selection is read after the wait, so a choice made in the meantime is kept if the new
    // list has it.
    m_selectedReader = keptOrFirst(m_selectedReader, names);
    emit changed();
}

void CardModel::setSelectedSerialPort(const QString &port)
{
    if (assign(m_selectedSerialPort, port))
        emit changed();
}

void CardModel::refreshSerialPorts()
{
    m_serialPorts = BrumeloSerialService::availablePorts(m_deviceFolder);
    m_selectedSerialPort = keptOrFirst(m_selectedSerialPort, m_serialPorts);
    m_rc522Reader.refreshPorts();
    emit changed();
}

Task<> CardModel::connectSerial()
{
    // A copy, because the selection can change while the connection is being made, and the port
    // recorded at the end must be the one opened.
    const QString port = m_selectedSerialPort;
    if (port.isEmpty())
        throw SerialError::disconnected();
    if (m_rc522Reader.connectedPort() == port)
        throw SerialError::invalid(
            "Dieser serielle Port ist bereits mit dem RC522-Leser verbunden. Trenne zuerst den RC522.");

    // Comes after the checks, so that a refused call leaves an existing connection as it was.
    disconnectSerial();
    const auto connecting = raise(m_serialConnecting);
    const StartupReport report = co_await m_serial.connect(port);
    // Reached only when connecting succeeded; after an error the state stays disconnected. No
    // signal is needed here, since the end of `connecting` emits changed() with both values set.
    m_report = report;
    m_connectedSerialPort = port;
}

Task<> CardModel::connectRC522()
{
    if (m_serial.openPort() == m_rc522Reader.selectedPort())
        throw SerialError::invalid(
            "Dieser serielle Port ist bereits mit dem Brumelo verbunden. Trenne zuerst die Brumelo-Verbindung.");
    co_await m_rc522Reader.connect();
}

void CardModel::disconnectSerial()
{
    m_serial.disconnect();
    m_connectedSerialPort.reset();
    m_report = {};
    m_serialAdminMenuActive = false;
    emit changed();
}

Task<> CardModel::writeCardViaBox(BrumeloCard card)
{
    requireBox();
    co_await keyBox(adminMenu::writeCard(card), &CardModel::m_writing, MenuAfterwards::open);
}

Task<> CardModel::applyMenuSelection(int entry, int option, QString pin, QString newPIN)
{
    requireBox();
    co_await keyBox(adminMenu::menuSelection(entry, option, pin, newPIN), &CardModel::m_configuringSettings,
                    MenuAfterwards::open);
}

Task<> CardModel::applyVolumeSettings(VolumeSettings volumes, QString pin)
{
    requireBox();
    co_await keyBox(adminMenu::volumeSettings(volumes, pin), &CardModel::m_configuringSettings,
                    MenuAfterwards::open);
}

Task<> CardModel::resetBoxSettings(QString pin)
{
    requireBox();
    // The only sequence here after which the menu counts as closed, so the destructor sends no
    // leave key for it once it has ended.
    co_await keyBox(adminMenu::reset(pin), &CardModel::m_configuringSettings, MenuAfterwards::closed);
}

void CardModel::leaveAdminMenu()
{
    // Stops the sequence before the leave key goes out, so that its remaining keys do not follow.
    // It ends with Cancelled and so never reaches the last line of keyBox, which could mark the
    // menu as open again.
    m_sequenceStop.request_stop();
    requireBox();
    m_serial.send(adminMenu::leaveKey);
    m_serialAdminMenuActive = false;
    emit changed();
}

void CardModel::requireBox() const
{
    if (!serialConnected())
        throw SerialError::disconnected();
}

Task<> CardModel::keyBox(KeySequence keys, bool CardModel::*busyFlag, MenuAfterwards menu)
{
    // A stop cannot be withdrawn, so each sequence needs a new source. With the old one, every
    // sequence after leaveAdminMenu would start out already stopped.
    m_sequenceStop = {};
    const auto busy = raise(this->*busyFlag);
    co_await m_serial.send(std::move(keys), m_sequenceStop.get_token());
    // Runs only when all keys were sent; an error or a stop leaves the earlier value. The end of
    // `busy` then emits changed().
    m_serialAdminMenuActive = menu == MenuAfterwards::open;
}

} // namespace brumelo
