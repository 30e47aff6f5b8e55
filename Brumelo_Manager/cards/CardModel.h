#pragma once

#include "cards/PCSCReader.h"
#include "cards/box/BrumeloSerialService.h"
#include "cards/rc522/RC522ReaderService.h"

namespace brumelo {

/// The three devices that read and write cards, and their state as the screens show it.
class CardModel : public QObject
{
    Q_OBJECT

public:
    /// Serial ports are looked for in `deviceFolder`.
    explicit CardModel(std::shared_ptr<SmartCardService> smartCards = hostSmartCards(),
                       Path deviceFolder = hostDeviceFolder());

    /// Ends the box's menu if we left it there, or are still keying it.
    ~CardModel() override;

    PCSCReader &reader() { return m_reader; }
    RC522ReaderService &rc522Reader() { return m_rc522Reader; }
    const RC522ReaderService &rc522Reader() const { return m_rc522Reader; }

    /// A selection is empty when there is nothing to select.
    const QStringList &readerNames() const { return m_readerNames; }
    const QString &selectedReader() const { return m_selectedReader; }
    void setSelectedReader(const QString &name);

    /// The list follows a moment later, since the host may first have to start its smart-card service.
    void refreshReaders();

    const QStringList &serialPorts() const { return m_serialPorts; }
    const QString &selectedSerialPort() const { return m_selectedSerialPort; }
    void setSelectedSerialPort(const QString &port);

    /// Also those of the RC522 reader.
    void refreshSerialPorts();

    /// Neither takes a port that the other device holds.
    Task<> connectSerial();
    Task<> connectRC522();
    void disconnectSerial();

    bool serialConnecting() const { return m_serialConnecting; }
    bool serialConnected() const { return m_connectedSerialPort.has_value(); }
    const std::optional<QString> &connectedSerialPort() const { return m_connectedSerialPort; }
    const std::optional<QString> &firmwareVersion() const { return m_report.firmwareVersion; }
    const std::optional<BrumeloDeviceSettings> &brumeloSettings() const { return m_report.settings; }

    bool writing() const { return m_writing; }
    bool configuringSettings() const { return m_configuringSettings; }

    /// While keys are being sent nothing else may key the box, or the two would interleave.
    bool isKeyingBox() const { return m_writing || m_configuringSettings; }

    /// Whether we have left the box in its admin menu.
    bool serialAdminMenuActive() const { return m_serialAdminMenuActive; }

    /// When this ends, the box asks for the card.
    Task<> writeCardViaBox(BrumeloCard card);
    Task<> applyMenuSelection(int entry, int option, QString pin, QString newPIN = {});
    Task<> applyVolumeSettings(VolumeSettings volumes, QString pin);
    Task<> resetBoxSettings(QString pin);

    /// Sends the key that ends the menu. A sequence that still runs ends with `Cancelled`.
    void leaveAdminMenu();

signals:
    /// Of anything here or in the RC522 reader.
    void changed();

private:
    enum class MenuAfterwards { open, closed };

    Task<> loadReaderNames();
    void requireBox() const;
    Task<> keyBox(KeySequence keys, bool CardModel::*busyFlag, MenuAfterwards menu);

    /// Sets `flag` until the result goes out of scope.
    auto raise(bool &flag);

    Path m_deviceFolder;
    BrumeloSerialService m_serial;
    PCSCReader m_reader;
    RC522ReaderService m_rc522Reader;

    QStringList m_readerNames;
    QString m_selectedReader;
    QStringList m_serialPorts;
    QString m_selectedSerialPort;
    std::optional<QString> m_connectedSerialPort;
    StartupReport m_report;
    bool m_serialConnecting = false;
    bool m_writing = false;
    bool m_configuringSettings = false;
    bool m_serialAdminMenuActive = false;
    std::stop_source m_sequenceStop;
};

} // namespace brumelo
