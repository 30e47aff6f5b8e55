#pragma once

#include "cards/CardModel.h"

#include <QWidget>

namespace brumelo {

class Label;

/// The section with the settings that the box reported when it was connected.
class DeviceReadout : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceReadout(const CardModel &cards);

private:
    struct Row
    {
        BrumeloDeviceSettings::Value BrumeloDeviceSettings::*field;
        QWidget *widget;
        Label *value;
    };

    void refresh();
    QString explanation() const;

    const CardModel &m_cards;
    Label *m_explanation;
    std::vector<Row> m_rows;
};

} // namespace brumelo
