#pragma once

#include "widgets/controls/Buttons.h"

namespace brumelo {

class Label;
class Picker;

/// A row in which a device is chosen and, where it is on a serial port, connected.
class DeviceRow : public QWidget
{
    Q_OBJECT

public:
    /// Where the state of a connection stands. Beside the picker there is no room for it.
    enum class StatePlace { belowPicker, insteadOfPicker };

    DeviceRow(const QString &title, const QString &refreshTitle,
              StatePlace statePlace = StatePlace::belowPicker);

    void setDevices(const QStringList &names, const QString &selected);

    /// Puts a widget at the right, before the button that connects or disconnects.
    void addTrailing(QWidget *widget);

    struct Link
    {
        /// Nothing while there is no connection.
        std::optional<QString> connectedText;
        bool isConnecting = false;
        /// Whether the button, whichever it is at present, can be pressed.
        bool isEnabled = true;
    };

    /// Without this call the row shows nothing of a connection.
    void setLink(const Link &link);

signals:
    void devicePicked(const QString &name);
    void refreshRequested();
    void connectRequested();
    void disconnectRequested();

private:
    const StatePlace m_statePlace;
    Picker *m_picker;
    QWidget *m_choice;
    Label *m_connectedLabel;
    QWidget *m_connected;
    QWidget *m_spinner;
    QLayout *m_trailing;
    QPushButton *m_linkButton;
    bool m_isConnected = false;
};

} // namespace brumelo
