/*
 * Builds the sheet shown after a cleaning run, from top to bottom in the order in which the
 * constructor lists its parts. Small functions each turn one aspect of the result into text or a
 * widget and keep no state. A part that does not apply comes back as a null pointer in its place
 * in the column: the permission box, the note on returning system folders, the ejection error.
 * Headline, symbol and window title all follow from the same `CleanCardResult`.
 */
#include "libraryui/sheets/CleanCardResultView.h"

#include "base/Text.h"
#include "library/cleaning/CleanRecords.h"
#include "libraryui/sheets/CleanEntryList.h"
#include "platform/host/HostWording.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/EmptyState.h"

namespace brumelo {

namespace {

// Ejection is asked about before completeness, so a run that ended in an ejection attempt is named
// after how that attempt went. Neither of these titles looks at `isComplete()`, because the card
// is ejected only when all went well.
QString titleOf(const CleanCardResult &result)
{
    if (!result.ejectError.value_or("").isEmpty())
        return "Bereinigung erfolgreich, Auswerfen fehlgeschlagen";
    if (result.wasEjected)
        return "Bereinigt und ausgeworfen";
    return result.isComplete() ? "Bereinigung erfolgreich" : "Bereinigung mit Problemen";
}

/// The verb agrees with the entries deleted, the noun with those counted.
QString deletedText(int deleted, std::size_t counted)
{
    // One entry counted takes the singular noun, also with none deleted: "0 von 1 Eintrag wurde".
    // With five counted, one deleted gives "1 von 5 Einträgen wurde" and three give "3 von 5
    // Einträgen wurden".
    if (counted == 1)
        return formatted(
            "%1 von %2 Eintrag wurde gelöscht und direkt danach als nicht mehr vorhanden geprüft.", deleted,
            counted);
    return formatted(
        deleted == 1
            ? "%1 von %2 Einträgen wurde gelöscht und direkt danach als nicht mehr vorhanden geprüft."
            : "%1 von %2 Einträgen wurden gelöscht und direkt danach als nicht mehr vorhanden geprüft.",
        deleted, counted);
}

QWidget *header(const CleanCardResult &result)
{
    // A failed ejection turns the symbol to a warning even when each entry was deleted.
    const bool isSuccess = result.isComplete() && !result.ejectError;
    return new SymbolLabel(isSuccess ? "checkmark.circle.fill" : "exclamationmark.triangle.fill",
                           titleOf(result), TextStyle::title3, isSuccess ? Tone::success : Tone::warning);
}

// One denied entry is enough for the box; without any, null leaves it out of the sheet.
QWidget *permissionBox(const CleanCardResult &result)
{
    if (std::ranges::none_of(result.items, [](const CleanItemResult &item) {
            return item.status.kind == CleanItemStatus::permissionDenied;
        }))
        return nullptr;
    auto *heading = new SymbolLabel(
        "lock.shield", hostText("macOS hat den Zugriff auf mindestens einen Eintrag verweigert."),
        TextStyle::subheadline);
    heading->label()->weight(QFont::DemiBold);
    // The button exists only where the host has such a settings pane. Elsewhere the hint stands
    // without it.
    QPushButton *settings = hostHasSettingsPane(SettingsPane::fullDiskAccess)
                                ? button("Festplattenvollzugriff öffnen", "arrow.up.right.square",
                                         [] { openSettingsPane(SettingsPane::fullDiskAccess); })
                                : nullptr;
    return panel(
               column(
                   {heading,
                    caption(hostText(
                        "Prüfe unter Systemeinstellungen → Datenschutz & Sicherheit → Festplattenvollzugriff, ob Brumelo Manager freigegeben ist. Beende und starte die App nach einer Änderung neu und wiederhole danach die Bereinigung.")),
                    settings},
                   {.margins = all(12)}))
        ->tinted(Tone::warning, 0.1);
}

QWidget *entryList(const CleanCardResult &result)
{
    // Errors of the operation alone still need the list, so the empty state requires both to be
    // empty.
    if (result.items.empty() && result.operationErrors.isEmpty())
        return new EmptyState("Keine überzähligen Einträge", "checkmark.circle",
                              "Die Karte enthält nur Einträge, die zum Brumelo-Schema gehören.");
    return panel(column({new CleanEntryList(result)}, {.margins = sides(1, 7)}));
}

} // namespace

CleanCardResultView::CleanCardResultView(const CleanCardResult &result, QWidget *parent)
    : Sheet(titleOf(result), parent)
{
    const QStringList &returning = result.systemFoldersMayReappear;
    // The result is read completely here. The list copies its entries and the button's lambda
    // holds only `this`, so `result` need not outlive the constructor.
    setContent(
        column({header(result), paragraph(deletedText(result.deletedCount(), result.items.size())),
                permissionBox(result), expanding(entryList(result)),
                returning.isEmpty()
                    ? nullptr
                    : caption(formatted(hostText("macOS kann %1 beim nächsten Einstecken erneut anlegen."),
                                        returning.join(" und "))),
                result.ejectError
                    ? caption("Die Karte ist weiterhin angeschlossen: " + *result.ejectError, Tone::warning)
                          ->selectable()
                    : nullptr,
                row({stretch(), defaultAction(button("Fertig", [this] { accept(); }))})},
               {.spacing = 12}),
        QSize(560, 480));
    setMinimumSize(460, 340);
}

} // namespace brumelo
