#pragma once

#include "support/cards/SimulatedSerialDevice.h"

namespace brumelo::test {

/// The box: it prints its report, in one burst, when its port is opened, and takes keys in silence.
class SimulatedBox : public SimulatedSerialDevice
{
public:
    explicit SimulatedBox(const QString &name = "ttyUSB0") : SimulatedSerialDevice(name) {}

    QByteArray startupReport = "Brumelo V3.3.3 01.02.26\r\nVer: 2\r\nVol: 25 5 15 20 3 10\r\nEQ: 1\r\n"
                               "ST: 0\r\nIB: 0\r\nAL: 0\r\nPCR: 1\r\n";

protected:
    void portOpened() override { print(startupReport); }
};

/// The bytes that choose these entries of the admin menu, one after the other.
inline QByteArray entries(std::initializer_list<int> numbers)
{
    QByteArray bytes;
    for (const int number : numbers)
        bytes += QByteArray::number(number) + "\n-5\n";
    return bytes;
}

} // namespace brumelo::test
