#pragma once

#include "base/Completion.h"
#include "cards/rc522/RC522CardResult.h"
#include "cards/rc522/RC522ReaderError.h"
#include "platform/devices/SerialPort.h"

#include <QTimer>

namespace brumelo {

/// An ESP32 with an RC522 reader on USB serial. We send command lines, and it answers with one JSON
/// object per line. Protocol 1 writes plain folder cards only; protocol 2 writes any block and erases.
class RC522ReaderService : public QObject
{
    Q_OBJECT

public:
    /// `cardTimeout` is how long an operation waits for a card.
    explicit RC522ReaderService(Path deviceFolder,
                                std::chrono::milliseconds cardTimeout = std::chrono::seconds(45));

    static QStringList availablePorts(const Path &deviceFolder);

    const QStringList &ports() const { return m_ports; }
    void refreshPorts();

    /// Empty when there is none. The choice is kept in the user defaults.
    const QString &selectedPort() const { return m_selectedPort; }
    void setSelectedPort(const QString &port);

    /// True from the moment the port is open, before the reader has answered.
    bool isConnected() const { return m_port.isOpen(); }
    std::optional<QString> connectedPort() const { return m_port.path(); }

    /// Nothing until the reader is ready.
    std::optional<int> protocolVersion() const { return m_protocolVersion; }

    /// One line for the user.
    const QString &status() const { return m_status; }
    const std::optional<RC522CardResult> &lastCard() const { return m_lastCard; }

    Task<> connect();

    /// Fails an operation that waits for a card.
    void disconnect(const QString &status);

    /// Each waits for the next card on the reader. `write` and `erase` give what was read back, and
    /// fail unless that is what was asked for.
    Task<RC522CardResult> read();
    Task<RC522CardResult> write(BrumeloCard card);
    Task<RC522CardResult> erase();

signals:
    void changed();

private:
    enum class Operation { read, write, erase };

    struct PendingOperation
    {
        Operation operation;
        QByteArray writtenBlock;
        Completion<RC522CardResult> done;

        bool isFulfilledBy(const RC522CardResult &result) const;
    };

    static QString waitingStatus(Operation operation);
    static QString finishedStatus(Operation operation, const RC522CardResult &result);

    bool readerIsReady() const { return m_protocolVersion.has_value(); }
    void setStatus(const QString &status);
    void saveSelectedPort() const;

    void openPort();
    void sendLine(const QByteArray &line);
    Task<> pause(std::chrono::milliseconds duration);

    Task<RC522CardResult> perform(Operation operation, QByteArray command, QByteArray writtenBlock = {});
    std::optional<PendingOperation> endOperation();
    void fail(const RC522ReaderError &error);

    void handleLine(const QByteArray &line);
    void handleError(const QString &message, qint64 code);
    void handleCard(const std::optional<RC522CardResult> &result);
    void becomeReady(int protocolVersion, const QString &status);

    Path m_deviceFolder;
    QStringList m_ports;
    QString m_selectedPort;
    SerialPort m_port;
    std::optional<int> m_protocolVersion;
    QString m_status = "ESP32-RC522 auswählen und verbinden.";
    std::optional<RC522CardResult> m_lastCard;
    std::optional<RC522ReaderError> m_connectionError;
    std::optional<PendingOperation> m_pendingOperation;
    QTimer m_timeout;
};

} // namespace brumelo
