/*
 * Runs a card reader over USB serial: connect() opens the port and waits until a reply sets the
 * protocol version, after which read, write and erase can run, one at a time. They go through
 * perform(), which sends a command line and suspends until handleLine() receives a card or an
 * error, the timer fires or the port is closed. The pending operation, its timer and the protocol
 * version are the state shared by these paths. endOperation() takes the operation out before it is
 * settled, so it gets at most one result.
 */
#include "cards/rc522/RC522ReaderService.h"

#include "base/Async.h"
#include "base/Text.h"
#include "platform/host/UserDefaults.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

namespace brumelo {

using namespace std::chrono_literals;

namespace {

// Read once by the constructor and written on every selection, including the automatic one in
// refreshPorts().
const Setting<QString> savedPort{"reader.rc522Port"};

constexpr int blockProtocol = 2;

QString connectedStatus(int protocolVersion)
{
    return protocolVersion == 1 ? "RC522 verbunden · Firmware v1 (Sonderkarten/Löschen benötigen v2)."
                                : formatted("RC522 verbunden · Protokoll v%1.", protocolVersion);
}

} // namespace

// The port list is built from m_deviceFolder because the parameter has already been moved from;
// this relies on m_deviceFolder being declared before m_ports. The remembered port is taken over
// even if it is not in the list.
RC522ReaderService::RC522ReaderService(Path deviceFolder, std::chrono::milliseconds cardTimeout)
    : m_deviceFolder(std::move(deviceFolder)),
      m_ports(availablePorts(m_deviceFolder)),
      m_selectedPort(savedPort.get())
{
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer);
    m_timeout.setInterval(cardTimeout);
    // Runs out only when no card, error or disconnect has ended the operation first, since
    // endOperation() stops the timer.
    m_timeout.callOnTimeout(this, [this] { fail(RC522ReaderError::timeout()); });
    QObject::connect(&m_port, &SerialPort::lineReceived, this, &RC522ReaderService::handleLine);
    QObject::connect(&m_port, &SerialPort::unplugged, this,
                     [this] { disconnect("Der serielle RC522-Port wurde getrennt."); });
}

QStringList RC522ReaderService::availablePorts(const Path &deviceFolder)
{
    return listSerialPorts(deviceFolder, SerialPortKinds::usb);
}

void RC522ReaderService::refreshPorts()
{
    // A selection that is still plugged in stays. Otherwise the first port replaces it and is
    // saved too: with A and B listed and C selected, A is chosen. An empty list gives an empty
    // selection, which connect() rejects.
    m_ports = availablePorts(m_deviceFolder);
    if (m_ports.contains(m_selectedPort))
        emit changed();
    else
        setSelectedPort(m_ports.value(0));
}

void RC522ReaderService::setSelectedPort(const QString &port)
{
    m_selectedPort = port;
    saveSelectedPort();
    emit changed();
}

void RC522ReaderService::saveSelectedPort() const
{
    savedPort.remember(m_selectedPort);
}

void RC522ReaderService::setStatus(const QString &status)
{
    m_status = status;
    emit changed();
}

Task<> RC522ReaderService::connect()
{
    if (m_selectedPort.isEmpty())
        throw RC522ReaderError::noPort();
    // Clears the protocol version and error of an earlier connection, so the loop below can end
    // only on an answer to this one.
    disconnect("Verbindung wird hergestellt …");
    openPort();
    setStatus("Warte auf den ESP32-RC522 …");

    co_await pause(250ms);
    sendLine("HELLO");
    // The pause is the loop's step, so readiness is tested before the first wait. The wait lasts
    // about 4 s in steps of 50 ms, and pause() throws if the port is closed meanwhile.
    for (const QDeadlineTimer deadline(4s); !readerIsReady(); co_await pause(50ms)) {
        // Copied before disconnect(), which resets m_connectionError.
        if (const auto error = m_connectionError) {
            disconnect("RC522-Initialisierung fehlgeschlagen.");
            throw *error;
        }
        if (deadline.hasExpired()) {
            disconnect("Keine RC522-Antwort.");
            throw RC522ReaderError::notReady();
        }
    }
    setStatus(connectedStatus(*m_protocolVersion));
}

void RC522ReaderService::disconnect(const QString &status)
{
    // The waiting caller gets its error here; without this it would stay suspended, because the
    // timer is stopped as well.
    if (const auto pending = endOperation())
        pending->done.reject(RC522ReaderError::disconnected());
    m_port.close();
    m_protocolVersion.reset();
    m_connectionError.reset();
    setStatus(status);
}

void RC522ReaderService::openPort()
{
    try {
        m_port.open(m_selectedPort);
    } catch (const SerialPortError &error) {
        throw error.errorCase() == SerialPortFailure::open
            ? RC522ReaderError::open(m_selectedPort, error.message())
            : RC522ReaderError::configure();
    }
}

void RC522ReaderService::sendLine(const QByteArray &line)
{
    try {
        m_port.write(line + '\n');
    } catch (const SerialPortError &error) {
        throw RC522ReaderError::reader("Senden über USB-Serial fehlgeschlagen.", error.errorNumber());
    }
}

Task<> RC522ReaderService::pause(std::chrono::milliseconds duration)
{
    // A generation that differs after the delay means the connection waited on is no longer the
    // current one, even if a port is open again.
    const quint64 generation = m_port.generation();
    co_await delay(duration);
    if (m_port.generation() != generation)
        throw RC522ReaderError::disconnected();
}

Task<RC522CardResult> RC522ReaderService::read()
{
    return perform(Operation::read, "READ");
}

Task<RC522CardResult> RC522ReaderService::write(BrumeloCard card)
{
    const QByteArray block = card.blockData();
    // Protocol 2 takes the raw block as upper-case hex, two digits per byte: the bytes 0A FF
    // become "WRITEHEX,0AFF". The block itself goes along for the comparison with what is read
    // back.
    if (m_protocolVersion == blockProtocol)
        co_return co_await perform(Operation::write, "WRITEHEX," + block.toHex().toUpper(), block);

    // The four numbers of the older command cannot express these cards, so they are refused before
    // anything is sent.
    if (card.modifier || card.folder == 0 || card.mode == PlaybackMode::admin)
        throw RC522ReaderError::firmwareNeedsUpdate();
    // Folder 3 with mode number 2 and no special values gives "WRITE,3,2,0,0".
    const QString command =
        formatted("WRITE,%1,%2,%3,%4", card.folder, int(card.mode), card.special, card.special2);
    co_return co_await perform(Operation::write, command.toUtf8(), block);
}

Task<RC522CardResult> RC522ReaderService::erase()
{
    if (m_protocolVersion != blockProtocol)
        throw RC522ReaderError::firmwareNeedsUpdate();
    co_return co_await perform(Operation::erase, "ERASE");
}

Task<RC522CardResult> RC522ReaderService::perform(Operation operation, QByteArray command,
                                                  QByteArray writtenBlock)
{
    // The order decides which error the caller sees: no open port, then no answer from the reader
    // yet, then another operation still waiting.
    if (!isConnected())
        throw RC522ReaderError::disconnected();
    if (!readerIsReady())
        throw RC522ReaderError::notReady();
    if (m_pendingOperation)
        throw RC522ReaderError::alreadyBusy();

    // The operation is registered and its timer started before the command goes out, so a reply
    // always finds it.
    auto result = fromCallback<RC522CardResult>(
        [&](Completion<RC522CardResult> done) { m_pendingOperation = {operation, writtenBlock, done}; });
    m_timeout.start();
    m_lastCard.reset();
    setStatus(waitingStatus(operation));
    try {
        sendLine(command);
    } catch (const RC522ReaderError &error) {
        // The send error reaches the caller through the rejected result awaited below, and the
        // pending operation is cleared on the way.
        fail(error);
    }
    co_return co_await result;
}

std::optional<RC522ReaderService::PendingOperation> RC522ReaderService::endOperation()
{
    // Stopping the timer together with clearing the operation keeps an old timeout from failing
    // the next one. A second call returns nothing, so callers must test the result.
    m_timeout.stop();
    return std::exchange(m_pendingOperation, std::nullopt);
}

void RC522ReaderService::fail(const RC522ReaderError &error)
{
    // With nothing pending, only the status line changes.
    if (const auto pending = endOperation())
        pending->done.reject(error);
    setStatus(error.message());
}

// The ESP32 prints boot messages on the same port, so whatever is no event is passed over.
void RC522ReaderService::handleLine(const QByteArray &line)
{
    // Text that is not JSON parses to a null document with an empty object, so the name is empty
    // and no branch below matches.
    const QJsonObject event = QJsonDocument::fromJson(line).object();
    const QString name = event["event"].toString();

    if (name == "ready" && event["reader"] == "RC522") {
        // A ready event without a protocol number counts as protocol 1.
        const int version = event["protocol"].toInt(1);
        becomeReady(version, formatted("RC522 bereit · Protokoll v%1.", version));
    } else if (name == "waiting") {
        const QString operation = event["operation"].toString();
        // An unknown or missing operation name is shown as reading.
        setStatus(waitingStatus(operation == "write"   ? Operation::write
                                : operation == "erase" ? Operation::erase
                                                       : Operation::read));
    } else if (name == "error") {
        handleError(event["message"].toString("Unbekannter Leserfehler"), event["code"].toInteger());
    } else if (name == "card") {
        handleCard(RC522CardResult::fromEvent(event));
    }
}

void RC522ReaderService::handleError(const QString &message, qint64 code)
{
    // While an operation waits, an error is taken as its outcome and does not touch the connection
    // state.
    if (m_pendingOperation)
        return fail(RC522ReaderError::reader(message, code));

    // This is how protocol 1 answers "HELLO".
    if (m_protocolVersion.value_or(1) == 1 && message.contains("Unknown command", Qt::CaseInsensitive))
        return becomeReady(1, connectedStatus(1));

    // Picked up by the waiting loop in connect(), which closes the port and throws it. Once the
    // reader is ready, an error only shows in the status.
    if (!readerIsReady())
        m_connectionError = RC522ReaderError::reader(message, code);
    setStatus(formatted("RC522-Fehler: %1", message));
}

void RC522ReaderService::handleCard(const std::optional<RC522CardResult> &result)
{
    if (!result)
        return fail(RC522ReaderError::invalidResponse());
    // Stored before the check, so lastCard() shows what was on the reader even when verification
    // fails.
    m_lastCard = result;
    if (m_pendingOperation && !m_pendingOperation->isFulfilledBy(*result))
        return fail(RC522ReaderError::verificationFailed());

    // A card may also arrive with nothing pending; it is then reported like a read.
    const auto pending = endOperation();
    if (pending)
        pending->done.resolve(*result);
    setStatus(finishedStatus(pending ? pending->operation : Operation::read, *result));
}

void RC522ReaderService::becomeReady(int protocolVersion, const QString &status)
{
    m_protocolVersion = protocolVersion;
    m_connectionError.reset();
    setStatus(status);
}

bool RC522ReaderService::PendingOperation::isFulfilledBy(const RC522CardResult &result) const
{
    // A write needs a decoded card whose block equals the written one byte for byte, an erase
    // needs an empty data area, and a read accepts any card.
    if (operation == Operation::write)
        return result.card && result.card->blockData() == writtenBlock;
    return operation == Operation::read || result.isEmpty;
}

QString RC522ReaderService::waitingStatus(Operation operation)
{
    if (operation == Operation::write)
        return "Karte zum Beschreiben an den RC522 halten …";
    if (operation == Operation::erase)
        return "Karte zum Löschen an den RC522 halten …";
    return "Karte zum Lesen an den RC522 halten …";
}

QString RC522ReaderService::finishedStatus(Operation operation, const RC522CardResult &result)
{
    if (operation == Operation::write)
        return "Karte geschrieben und verifiziert.";
    if (operation == Operation::erase)
        return "Kartendaten gelöscht und verifiziert.";
    // The order matters: a decoded card first, then an empty area, then foreign data. What remains
    // is marked as Brumelo data but has no decoded card.
    if (result.card)
        return "Brumelo-Karte gelesen.";
    if (result.isEmpty)
        return "Leerer Brumelo-Datenbereich gelesen.";
    if (!result.isBrumelo)
        return "Karte gelesen; keine gültigen Brumelo-Daten gefunden.";
    return "ZEV-Daten gelesen; der Kartenmodus wird von der App nicht unterstützt.";
}

} // namespace brumelo
