#include "app/settings/SettingsView.h"

#include "app/UpdateController.h"
#include "app/settings/Sections.h"
#include "base/Text.h"
#include "cards/CardRoute.h"
#include "platform/BuildSettings.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

namespace {

constexpr char notConnected[] = "Nicht verbunden";

QWidget *defaultsSection(UpdateController &updates)
{
    const auto choice = [](const QString &title, CardRoute route) {
        return Picker::Choice{title, static_cast<int>(route)};
    };
    auto *route = named(new Picker("Bevorzugter Kartenleser", {choice("Brumelo über USB", CardRoute::brumelo),
                                                               choice("ACR122U", CardRoute::acr122u),
                                                               choice("ESP32 / RC522", CardRoute::rc522)}),
                        "defaultRoute");
    route->setValue(static_cast<int>(defaultRoute()));
    QObject::connect(route, &Picker::picked,
                     [](const QVariant &value) { setDefaultRoute(static_cast<CardRoute>(value.toInt())); });

    QCheckBox *automatic =
        toggle("Update-Prüfung beim Start", [&updates](bool isOn) { updates.setAutomaticallyChecks(isOn); });
    automatic->setChecked(updates.automaticallyChecks());
    automatic->setEnabled(updates.isConfigured());
    return formSection("Standardwerte", {formRow("Bevorzugter Kartenleser", route), automatic});
}

QString rc522Text(const RC522ReaderService &reader)
{
    if (!reader.isConnected())
        return notConnected;
    return formatted("%1 · Protokoll v%2", reader.connectedPort().value_or("USB"),
                     reader.protocolVersion().value_or(1));
}

QWidget *hardwareSection(CardModel &cards)
{
    const auto valueRow = [&cards](const QString &title, const std::function<QString()> &text) {
        Label *value = label(text(), TextStyle::body, Tone::secondary)->elided(Qt::ElideMiddle);
        QObject::connect(&cards, &CardModel::changed, value, [value, text] { value->setText(text()); });
        return formRow(title, value);
    };
    const auto rescanDevices = [&cards] {
        cards.refreshSerialPorts();
        cards.refreshReaders();
    };
    return formSection(
        "Hardware",
        {
            valueRow("Brumelo-Verbindung",
                     [&cards] { return cards.connectedSerialPort().value_or(notConnected); }),
            valueRow("ESP32 / RC522", [&cards] { return rc522Text(cards.rc522Reader()); }),
            valueRow("Verfügbare serielle Ports",
                     [&cards] { return QString::number(cards.serialPorts().size()); }),
            valueRow("PC/SC Reader", [&cards] { return QString::number(cards.readerNames().size()); }),
            button("Geräte erneut suchen", "arrow.clockwise", rescanDevices),
        });
}

QWidget *updatesSection(UpdateController &updates)
{
    QPushButton *check =
        button("Auf Updates prüfen", "arrow.clockwise", [&updates] { updates.checkForUpdates(); });
    const auto refresh = [&updates, check] { check->setEnabled(updates.canCheckForUpdates()); };
    QObject::connect(&updates, &UpdateController::changed, check, refresh);
    refresh();
    return formSection(
        "Updates",
        {row({label(formatted("Version %1", buildSettings::version), TextStyle::body, Tone::secondary),
              stretch(), check})});
}

} // namespace

SettingsView::SettingsView(AppModel &app, UpdateController &updates)
{
    setLayout(column(
        {
            screenHeader("Einstellungen", {}),
            divider(),
            expanding(form({
                defaultsSection(updates),
                audioQualitySection(),
                hardwareSection(app.cards()),
                profileStorageSection(app),
                archiveStorageSection(app),
                recognitionSection(),
                updatesSection(updates),
                aboutSection(),
                creditsSection(),
            })),
        },
        {.spacing = 0}));
}

} // namespace brumelo
