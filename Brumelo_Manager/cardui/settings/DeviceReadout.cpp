/*
 * Shows the settings that the connected box reported, one row for each entry of a table. The
 * constructor creates all rows once, and refresh then only fills, shows or hides them whenever
 * CardModel changes. The model is held by reference and has to outlive the widget.
 */
#include "cardui/settings/DeviceReadout.h"

#include "widgets/Form.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

using Settings = BrumeloDeviceSettings;

// Each entry pairs a caption with a pointer to the member that holds the value, so one loop serves
// every setting. The order here is the order on screen.
constexpr std::pair<const char *, Settings::Value Settings::*> fields[] = {
    {"Einstellungsformat", &Settings::firmwareSettingsVersion},
    {"Lautsprecher · Maximum", &Settings::speakerMaximum},
    {"Lautsprecher · Minimum", &Settings::speakerMinimum},
    {"Lautsprecher · Startlautstärke", &Settings::speakerInitial},
    {"Kopfhörer · Maximum", &Settings::headphoneMaximum},
    {"Kopfhörer · Minimum", &Settings::headphoneMinimum},
    {"Kopfhörer · Startlautstärke", &Settings::headphoneInitial},
    {"Equalizer (Firmwarewert)", &Settings::equalizer},
    {"Abschalt-Timer (Firmwarewert)", &Settings::standbyTimer},
    {"Lautstärketasten vertauscht (0/1)", &Settings::invertedVolumeButtons},
    {"Admin-Menü gesperrt (0/1)", &Settings::adminMenuLocked},
    {"Pause bei Kartenentfernung (0/1)", &Settings::pauseWhenCardRemoved},
};

} // namespace

DeviceReadout::DeviceReadout(const CardModel &cards) : m_cards(cards), m_explanation(caption())
{
    LayoutItems items{m_explanation};
    for (const auto &[title, field] : fields) {
        Label *value = label({}, TextStyle::body, Tone::secondary);
        m_rows.push_back({field, formRow(title, value), value});
        items.emplace_back(m_rows.back().widget);
    }
    setLayout(column({formSection("Ausgelesene Geräteeinstellungen", items)}));
    connect(&cards, &CardModel::changed, this, &DeviceReadout::refresh);
    // The connection reports only later changes, so the first fill has to happen here.
    refresh();
}

void DeviceReadout::refresh()
{
    m_explanation->setText(explanation());
    // Without a report a default Settings stands in, which spares the loop a case of its own.
    const Settings settings = m_cards.brumeloSettings().value_or(Settings());
    for (const Row &row : m_rows) {
        const Settings::Value value = settings.*row.field;
        // Only a missing value hides its row; a reported 0 is shown as 0.
        row.widget->setVisible(value.has_value());
        if (value)
            row.value->setText(QString::number(*value));
    }
}

QString DeviceReadout::explanation() const
{
    // The order matters: the second text is reached only when a box is connected but gave no
    // settings.
    if (m_cards.brumeloSettings())
        return "Beim Verbinden aus der Startmeldung gelesen. Änderungen, die du danach über das Sprachmenü vornimmst, erscheinen nach erneutem Verbinden.";
    if (m_cards.serialConnected())
        return "Diese Firmware hat beim Verbinden keine auslesbaren Einstellungswerte ausgegeben. Das ist bei älteren Vex-Versionen möglich. Die Verbindung und die vorhandenen Menüsteuerungen bleiben davon unberührt.";
    return "Verbinde den Brumelo, um die von der Firmware ausgegebenen Werte zu lesen.";
}

} // namespace brumelo
