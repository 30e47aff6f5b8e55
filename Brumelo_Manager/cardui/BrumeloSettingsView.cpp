/*
 * Builds a form whose controls choose what to send to the box, and starts the transfers when an
 * apply button is pressed. The section methods create the controls and store those that are needed
 * later, so they must run before the constructor connects signals and calls refresh(). From then
 * on refresh() derives all enabled and visible states from the card model and the current input.
 * Transfers run as detached tasks that report their outcome through the app model, and the current
 * PIN field is shared by all of them.
 */
#include "cardui/BrumeloSettingsView.h"

#include "cardui/routes/ConnectionPane.h"
#include "cardui/settings/DeviceReadout.h"
#include "widgets/Form.h"
#include "widgets/controls/Pickers.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Prompts.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>

namespace brumelo {

namespace {

/// The box counts its options from 1.
Picker *optionPicker(const QString &title, const QStringList &options)
{
    // The size is read before the new entry is added, so the first option gets 1, the second 2 and
    // so on. Reordering the texts therefore changes what is sent to the box.
    std::vector<Picker::Choice> choices;
    for (const QString &option : options)
        choices.push_back({option, int(choices.size()) + 1});
    return named(new Picker(title, choices), title);
}

Picker *volumePicker(const QString &title, int lowest, int highest, int initial)
{
    // Unlike in optionPicker(), the value is the volume itself, so optionOf() returns 7 for the
    // entry "7". Both bounds are included.
    std::vector<Picker::Choice> choices;
    for (int volume = lowest; volume <= highest; ++volume)
        choices.push_back({QString::number(volume), volume});
    auto *picker = named(new Picker(title, choices), title);
    picker->setValue(initial);
    return picker;
}

int optionOf(const Picker *picker)
{
    return picker->value().toInt();
}

int optionOf(const QCheckBox *toggle)
{
    // Follows the same numbering from 1 as the pickers: off is the first menu option, on is the
    // second.
    return toggle->isChecked() ? 2 : 1;
}

QLineEdit *pinField(const QString &title, const QString &objectName)
{
    QLineEdit *field = named(textField(title), objectName);
    field->setEchoMode(QLineEdit::Password);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return field;
}

QWidget *titled(QWidget *control)
{
    // The row label comes from the accessible name, so a control must have been named before it is
    // passed here.
    return formRow(control->accessibleName(), control);
}

QWidget *transferOverlay()
{
    // Created once and then shown or hidden by refresh(); it does not start or watch a transfer
    // itself.
    QWidget *overlay = panel(row({new Spinner(20), label("Einstellungen werden übertragen…")},
                                 {.spacing = 10, .margins = all(18)}),
                             12);
    auto *shadow = new QGraphicsDropShadowEffect(overlay);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 6);
    shadow->setColor({0, 0, 0, 90});
    // The overlay takes ownership of the effect.
    overlay->setGraphicsEffect(shadow);
    return overlay;
}

} // namespace

BrumeloSettingsView::BrumeloSettingsView(AppModel &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    // Form and overlay share one grid cell, so the overlay lies centred on top of the form without
    // moving it. The braced list builds the sections from top to bottom, which sets the member
    // pointers used further down.
    auto *layers = new QGridLayout;
    layers->addWidget(
        form({
            connectionSection(),
            new DeviceReadout(app.cards()),
            volumeSection(),
            accessSection(),
            standbySection(),
            playbackSection(),
            buttonsSection(),
            lockSection(),
            resetSection(),
            formSection(
                {},
                {caption(
                    "Die App steuert Änderungen über das Admin-Sprachmenü der Firmware. Folge den Brumelo-Audioansagen und achte auf die Bestätigung. Das automatische Auslesen hängt davon ab, ob die Firmware ihre Einstellungen beim Start über USB meldet.")}),
        }),
        0, 0);

    QWidget *overlay = transferOverlay();
    // Listed with the spinners, so refresh() shows and hides it together with them.
    m_busyIndicators.push_back(overlay);
    layers->addWidget(overlay, 0, 0, Qt::AlignCenter);
    setLayout(
        column({screenHeader("Brumelo-Einstellungen", {}), divider(), expanding(layers)}, {.spacing = 0}));

    // These are the pickers whose values decide about a hint, a row or a button. The others are
    // read only when their button is pressed and need no refresh. A new picker that takes part in
    // a validity check has to be added here.
    for (const Picker *picker : {m_minVolume, m_maxVolume, m_initialVolume, m_adminLockOption})
        connect(picker, &Picker::picked, this, &BrumeloSettingsView::refresh);
    connect(m_newPIN, &QLineEdit::textChanged, this, &BrumeloSettingsView::refresh);
    connect(&app.cards(), &CardModel::changed, this, &BrumeloSettingsView::refresh);
    // Sets the first state of buttons, hints and spinners; until here they have their defaults.
    refresh();
}

void BrumeloSettingsView::showEvent(QShowEvent *)
{
    // Ports may have come or gone while the page was hidden.
    m_app.cards().refreshSerialPorts();
}

QWidget *BrumeloSettingsView::connectionSection()
{
    auto *connection = new ConnectionPane(m_app.cards(), ConnectionPane::Place::boxSettings);
    // Kept as a member because refresh() shows it only while the admin menu is open.
    m_leaveButton = button("Admin-Menü beenden", "stop.circle", [this] { leaveAdminMenu(); });
    connection->addBoxButton(m_leaveButton);
    connect(connection, &ConnectionPane::failed, this,
            [this](const QString &message) { m_app.reportError(message); });
    return formSection(
        "Verbindung zum Brumelo",
        {
            connection,
            caption(
                "USB-Menüsteuerung benötigt eine Brumelo-ZEV-Firmware mit aktiviertem SerialInputAsCommand. Die Firmware muss im Leerlauf sein. Nach der ersten Änderung bleibt das Admin-Menü für weitere Einstellungen geöffnet; beende es danach hier."),
        });
}

QWidget *BrumeloSettingsView::volumeSection()
{
    // The ranges are offset by one so that the extremes still leave a partner: a minimum of 29
    // fits a maximum of 30, and a maximum of 2 fits a minimum of 1. The initial values 5, 25 and
    // 15 satisfy the rule given in the hint.
    m_minVolume = volumePicker("Minimum", 1, 29, 5);
    m_maxVolume = volumePicker("Maximum", 2, 30, 25);
    m_initialVolume = volumePicker("Startlautstärke", 1, 30, 15);
    m_volumeHint =
        caption("Das Minimum muss kleiner als das Maximum sein, die Startlautstärke muss dazwischen liegen.",
                Tone::danger);
    return formSection(
        "Lautstärke",
        {
            caption(
                "Wähle die drei Lautstärkewerte aus. Auslesbare aktuelle Werte erscheinen im Abschnitt oben."),
            row({titled(m_minVolume), titled(m_maxVolume), titled(m_initialVolume), expanding({}, 1000)},
                {.spacing = 28}),
            m_volumeHint,
            applyButton(
                "Lautstärke übernehmen", "speaker.wave.2", [this] { applyVolumes(); },
                [this] { return volumes().isValid(); }),
        });
}

QWidget *BrumeloSettingsView::accessSection()
{
    // Read at the moment a transfer is started, and replaced by applyAccessLock() after the lock
    // was changed.
    m_currentPIN = pinField("Aktuelle Admin-PIN (optional)", "currentPIN");
    return formSection(
        "Admin-Zugang",
        {
            titled(m_currentPIN),
            caption(
                "Lass das Feld leer, wenn das Admin-Menü nicht geschützt ist. Eine vorhandene Firmware-PIN besteht aus vier Tastenwerten 1, 2 oder 3."),
        });
}

QWidget *BrumeloSettingsView::standbySection()
{
    Picker *standbyOption = optionPicker("Brumelo nach Inaktivität ausschalten",
                                         {"5 Minuten", "15 Minuten", "30 Minuten", "60 Minuten", "Nie"});
    // Option 5 is the fifth text, "Nie".
    standbyOption->setValue(5);
    // The picker pointer is captured by value because the local variable ends with this method,
    // while the widget lives on in the form next to its button.
    const auto applyStandbyTimer = [this, standbyOption] {
        runMenuSetting(adminMenu::standbyTimerEntry, optionOf(standbyOption),
                       "Abschalt-Timer an Brumelo übermittelt.");
    };
    return formSection("Abschalt-Timer", {
                                             titled(standbyOption),
                                             row({applyButton("Timer übernehmen", "timer", applyStandbyTimer),
                                                  stretch(), busyIndicator()}),
                                         });
}

QWidget *BrumeloSettingsView::playbackSection()
{
    Picker *equalizerOption = optionPicker("Equalizer", {"Normal", "Pop", "Rock", "Jazz", "Klassik", "Bass"});
    QCheckBox *pauseWhenRemoved = toggle("Bei Entfernen der Karte pausieren");
    const auto applyEqualizer = [this, equalizerOption] {
        runMenuSetting(adminMenu::equalizerEntry, optionOf(equalizerOption),
                       "Equalizer an Brumelo übermittelt.");
    };
    // A ticked box sends option 2, an unticked one option 1.
    const auto applyPauseOnRemoval = [this, pauseWhenRemoved] {
        runMenuSetting(adminMenu::pauseOnRemovalEntry, optionOf(pauseWhenRemoved),
                       "Verhalten beim Entfernen der Karte an Brumelo übermittelt.");
    };
    return formSection("Wiedergabe",
                       {
                           titled(equalizerOption),
                           row({applyButton("Equalizer übernehmen", "slider.horizontal.3", applyEqualizer),
                                stretch(), busyIndicator()}),
                           pauseWhenRemoved,
                           applyButton("Wiedergabeoption übernehmen", "playpause", applyPauseOnRemoval),
                       });
}

QWidget *BrumeloSettingsView::buttonsSection()
{
    QCheckBox *invertButtons = toggle("Lautstärketasten vertauschen");
    const auto applyButtonSwap = [this, invertButtons] {
        // The option is taken when the button is pressed, so ticking the box alone sends nothing.
        runMenuSetting(adminMenu::buttonSwapEntry, optionOf(invertButtons),
                       "Tastenoption an Brumelo übermittelt.");
    };
    return formSection("Tasten", {invertButtons, applyButton("Tastenoption übernehmen", "arrow.up.arrow.down",
                                                             applyButtonSwap)});
}

QWidget *BrumeloSettingsView::lockSection()
{
    m_adminLockOption =
        optionPicker("Zugangsschutz", {"Entsperrt", "Gesperrt, ohne PIN", "Gesperrt, mit neuer PIN"});
    m_newPIN = pinField("Neue 4-stellige PIN (nur 1, 2, 3)", "newPIN");
    // The whole row is kept, so that the label disappears along with the field.
    m_newPINRow = titled(m_newPIN);
    // The PIN is checked only when the chosen option uses it. Invalid text left in the hidden
    // field does not block the other options.
    return formSection("Admin-Menü",
                       {
                           titled(m_adminLockOption),
                           m_newPINRow,
                           applyButton(
                               "Zugangsschutz übernehmen", "lock", [this] { applyAccessLock().detach(); },
                               [this] { return !locksWithPIN() || isValidPIN(m_newPIN->text()); }),
                       });
}

QWidget *BrumeloSettingsView::resetSection()
{
    // The button only starts resetSettings(), which asks for confirmation before anything is sent.
    return formSection(
        "Zurücksetzen",
        {
            caption(
                "Setzt die in der Brumelo-Firmware gespeicherten Einstellungen auf Werkseinstellungen zurück."),
            destructive(applyButton("Brumelo-Einstellungen zurücksetzen…", "arrow.counterclockwise",
                                    [this] { resetSettings().detach(); })),
        });
}

QPushButton *BrumeloSettingsView::applyButton(const QString &title, const QString &symbol, Action action,
                                              std::function<bool()> isValid)
{
    // The button owns the action, while the check is stored beside it for refresh(). Buttons made
    // with plain button() are not in this list and must be enabled separately, as the leave button
    // is.
    m_applyButtons.push_back({button(title, symbol, std::move(action)), std::move(isValid)});
    return m_applyButtons.back().button;
}

QWidget *BrumeloSettingsView::busyIndicator()
{
    // Adds a new spinner on each call and returns that one, since a widget can sit in only one
    // place. All of them show the same state.
    return m_busyIndicators.emplace_back(new Spinner);
}

void BrumeloSettingsView::refresh()
{
    const CardModel &cards = m_app.cards();
    // A box that is being keyed must not get a second menu sequence, so all apply buttons are
    // disabled until it is done.
    const bool isBoxFree = cards.serialConnected() && !cards.isKeyingBox();
    // An empty check means that a free box is the sole condition.
    for (const auto &[button, isValid] : m_applyButtons)
        button->setEnabled(isBoxFree && (!isValid || isValid()));
    for (QWidget *indicator : m_busyIndicators)
        indicator->setVisible(cards.configuringSettings());
    m_leaveButton->setVisible(cards.serialAdminMenuActive());
    m_leaveButton->setEnabled(isBoxFree);
    // The same check that disables the volume button shows the hint, so the user sees the reason.
    m_volumeHint->setVisible(!volumes().isValid());
    m_newPINRow->setVisible(locksWithPIN());
}

VolumeSettings BrumeloSettingsView::volumes() const
{
    // Passed by position: minimum, maximum, initial volume.
    return {optionOf(m_minVolume), optionOf(m_maxVolume), optionOf(m_initialVolume)};
}

bool BrumeloSettingsView::locksWithPIN() const
{
    return optionOf(m_adminLockOption) == adminMenu::lockWithPINOption;
}

void BrumeloSettingsView::applyVolumes()
{
    // The values and the PIN are read now; later changes to the controls do not affect the running
    // transfer.
    reportOutcome(m_app, m_app.cards().applyVolumeSettings(volumes(), m_currentPIN->text()),
                  "Lautstärkeeinstellungen an Brumelo übermittelt.")
        .detach();
}

void BrumeloSettingsView::runMenuSetting(int entry, int option, const QString &successText)
{
    // Shared by the timer, equalizer, pause and button swap settings, which differ only in menu
    // entry, option and success text.
    reportOutcome(m_app, m_app.cards().applyMenuSelection(entry, option, m_currentPIN->text()), successText)
        .detach();
}

Task<> BrumeloSettingsView::applyAccessLock()
{
    // Taken before the transfer, so the field can change meanwhile without altering what is
    // remembered as the current PIN. For options without a PIN it stays empty, which also clears
    // the current PIN after success.
    const QString newPIN = locksWithPIN() ? m_newPIN->text() : QString();
    auto change = m_app.cards().applyMenuSelection(adminMenu::accessLockEntry, optionOf(m_adminLockOption),
                                                   m_currentPIN->text(), newPIN);
    // From now on the box asks for the new PIN, or for none.
    if (co_await reportOutcome(m_app, std::move(change), "Zugangsschutz an Brumelo übermittelt."))
        m_currentPIN->setText(newPIN);
}

Task<> BrumeloSettingsView::resetSettings()
{
    const bool isConfirmed = co_await confirm(
        this, "Brumelo-Einstellungen zurücksetzen?",
        "Alle Brumelo-Einstellungen im EEPROM werden gelöscht. Die SD-Karte und NFC-Karten bleiben unverändert.",
        {.title = "Einstellungen zurücksetzen", .isDestructive = true});
    // The current PIN is read only after the user has agreed; declining ends the task without a
    // message.
    if (isConfirmed)
        co_await reportOutcome(m_app, m_app.cards().resetBoxSettings(m_currentPIN->text()),
                               "Brumelo-Einstellungen wurden zurückgesetzt.");
}

void BrumeloSettingsView::leaveAdminMenu()
{
    try {
        m_app.cards().leaveAdminMenu();
        // Reached only if leaving did not throw, so a failure shows the error and not this text.
        m_app.setStatus("Brumelo-Adminmenü beendet.");
    } catch (const SerialError &error) {
        m_app.reportError(error);
    }
}

} // namespace brumelo
