#pragma once

#include "support/cards/SimulatedSerialDevice.h"

#include <optional>

namespace brumelo::test {

/// The ESP32 with its RC522 reader.
class SimulatedRC522 : public SimulatedSerialDevice
{
public:
    explicit SimulatedRC522(const QString &name = "ttyUSB1") : SimulatedSerialDevice(name) {}

    int protocol = 2;

    /// Printed in place of the firmware's answer to "HELLO".
    std::optional<QByteArray> greeting;

    /// The data area of the card on the reader. Without a card, commands wait for ever.
    std::optional<QByteArray> block = QByteArray(16, '\0');

    /// A faulty reader changes nothing, and reports the card as it was.
    bool isFaulty = false;

protected:
    void portOpened() override;
    void lineReceived(const QByteArray &line) override;

private:
    void perform(const char *operation, const std::optional<QByteArray> &newBlock);
};

} // namespace brumelo::test
