#pragma once

#include "cards/CardModel.h"
#include "cards/CardRoute.h"

#include <QWidget>

namespace brumelo {

class DeviceRow;
class Label;

/// Chooses and connects the device of one route, at first the box.
class ConnectionPane : public QWidget
{
    Q_OBJECT

public:
    /// Titles and details differ a little from screen to screen.
    enum class Place { cardScreen, folderWriter, boxSettings };

    ConnectionPane(CardModel &cards, Place place);

    void setRoute(CardRoute route);
    void setBoxConnectable(bool isConnectable);
    void addBoxButton(QWidget *button);

signals:
    void failed(const QString &message);

private:
    DeviceRow *serialPortPane();
    DeviceRow *pcscReaderPane();
    DeviceRow *rc522PortPane();
    Task<> watch(Task<> connecting);
    void refresh();
    void refreshSerialPortPane();
    void refreshPCSCReaderPane();
    void refreshRC522PortPane();

    CardModel &m_cards;
    const Place m_place;
    CardRoute m_route = CardRoute::brumelo;
    bool m_isBoxConnectable = true;
    Label *m_readerStatus;
    DeviceRow *m_boxRow;
    DeviceRow *m_readerRow;
    DeviceRow *m_rc522Row;
};

} // namespace brumelo
