#include "app/onboarding/CardActionPanel.h"

#include "base/Text.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

// The formatting service applies the same limit once more.
constexpr qint64 largestErasableCard = 32'000'000'000;

/// Empty when the card may be erased.
QString formatObstacle(const BrumeloMountedVolume &volume)
{
    if (!volume.totalCapacity)
        return "Die Kartengröße konnte nicht sicher ermittelt werden; Formatieren ist deaktiviert.";
    if (*volume.totalCapacity > largestErasableCard)
        return "Diese Karte ist größer als 32 GB und wird für Brumelo nicht formatiert.";
    return {};
}

} // namespace

CardActionPanel::CardActionPanel(Onboarding &onboarding)
    : m_onboarding(onboarding),
      m_cardAction(new SegmentedPicker("Kartenaktion", {"Sicher vorbereiten", "Löschen und formatieren"})),
      m_explanation(caption()),
      m_warning(new SymbolLabel("exclamationmark.triangle", {}, TextStyle::caption, Tone::warning)),
      m_prepare(prominent(button("SD-Karte vorbereiten", "arrow.down.doc",
                                 [this] { m_onboarding.prepareCard(m_volume).detach(); }))),
      m_format(prominent(
          destructive(button("Löschen, formatieren und vorbereiten", "externaldrive.badge.exclamationmark",
                             [this] { startFormat(m_volume).detach(); }))))
{
    setLayout(
        column({panel(column({row({m_cardAction, stretch(), m_prepare, m_format}), m_explanation, m_warning},
                             {.margins = all(12)}),
                      12)}));
    connect(m_cardAction, &SegmentedPicker::picked, this, &CardActionPanel::refresh);
    refresh();
}

void CardActionPanel::setVolume(const BrumeloMountedVolume &volume)
{
    m_volume = volume;
    refresh();
}

void CardActionPanel::refresh()
{
    const bool erases = m_cardAction->currentIndex() == format;
    const QString obstacle = formatObstacle(m_volume);
    m_explanation->setText(
        erases
            ? "Löscht den gesamten Inhalt und erstellt eine MBR/FAT32-Karte. Empfohlen sind Karten bis 32 GB."
            : "Ergänzt fehlende Brumelo-Systemdateien. Vorhandene Dateien werden nicht überschrieben.");
    m_warning->setText(obstacle);
    m_warning->setVisible(erases && !obstacle.isEmpty());
    m_prepare->setVisible(!erases);
    m_format->setVisible(erases);
    m_format->setEnabled(obstacle.isEmpty());
}

/// `volume` is the record from before the question: a card swapped meanwhile has another UUID, which
/// the formatting service refuses.
Task<> CardActionPanel::startFormat(BrumeloMountedVolume volume)
{
    const QString message = formatted(
        "Alle Daten auf „%1“ werden gelöscht. Formatiert wird ausschließlich dieses Wechsellaufwerk als MBR/FAT32. Prüfe Name und Größe vor dem Bestätigen.",
        volume.name);
    const PromptChoice erase{.title = formatted("%1 löschen und FAT32 formatieren", volume.name),
                             .isDestructive = true};
    if (co_await confirm(this, "SD-Karte vollständig löschen?", message, erase))
        co_await m_onboarding.formatCard(volume);
}

} // namespace brumelo
