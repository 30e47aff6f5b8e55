/*
 * Shows the library's profiles as rows with their state, path and actions, or an empty state if
 * there are none. refresh() rebuilds the rows from the library whenever a connected signal
 * arrives, so the rows hold no state of their own. Creating, comparing, moving and renaming open
 * further sheets on top of this one, while opening a profile closes it. The callbacks of a row
 * keep copies of their profile, because the library's list can change while a row, menu or prompt
 * is still in use.
 */
#include "libraryui/profiles/ProfileManagementView.h"

#include "base/Text.h"
#include "libraryui/LibraryContext.h"
#include "libraryui/profiles/LocalProfileCreateView.h"
#include "libraryui/profiles/LocalProfileRenameView.h"
#include "libraryui/profiles/ProfileSyncView.h"
#include "libraryui/profiles/StorageMigrationAssistantView.h"
#include "platform/files/FileInfo.h"
#include "platform/host/HostWording.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

// Checks the disk at the moment of the call. The answer isn't stored, so the label in a row is as
// old as the last refresh, while the action menu asks again.
bool isAvailable(const LibraryProfile &profile)
{
    return itemExists(profileContentURL(profile));
}

QLayout *availabilityLabel(const LibraryProfile &profile)
{
    const auto line = [](const QString &symbol, const QString &text, Tone tone) {
        return row({new SymbolView(symbol, tone, 13), label(text, TextStyle::caption, tone)}, {.spacing = 4});
    };
    return isAvailable(profile)
               ? line("checkmark.circle.fill", "Daten verfügbar", Tone::success)
               : line("externaldrive.badge.exclamationmark", "Speicherort nicht verfügbar", Tone::warning);
}

QWidget *openBadge()
{
    return panel(row({label("Geöffnet", TextStyle::caption2)}, {.margins = sides(7, 2)}), 9)
        ->tinted(Tone::primary);
}

} // namespace

// m_list is built around m_rows, so m_rows must stay declared before it: members are initialized
// in the order of their declaration.
ProfileManagementView::ProfileManagementView(AppModel &app, QWidget *parent)
    : Sheet("Profile verwalten", parent),
      m_app(app),
      m_rows(column({}, {.spacing = 12, .margins = sides(14, 10)})),
      m_list(panel(column({scrolling(column({m_rows, stretch()}))}, {.margins = all(2)}))),
      m_emptyState(new EmptyState(
          "Noch keine Profile", "externaldrive.badge.person.crop",
          "Erstelle ein lokales Profil, um eine Bibliothek unabhängig von der SD-Karte zu verwalten."))
{
    auto *create =
        button("Profil erstellen…", "plus", [this] { (new LocalProfileCreateView(m_app, this))->present(); });
    setContent(
        column(
            {
                title(windowTitle()),
                paragraph(
                    "Der angezeigte Pfad führt zu den Profildaten. Über das Aktionsmenü eines Profils kannst du nur dieses Profil an einen anderen Ort verschieben. Vergleiche lesen Dateiinformationen und schreiben nichts auf die SD-Karte.",
                    TextStyle::callout),
                expanding(m_list),
                expanding(m_emptyState),
                row({create, stretch(), cancelButton("Fertig")}),
            },
            {.spacing = 12}),
        QSize(860, 560));

    // A drive that comes or goes changes which profiles are available.
    for (const auto signal :
         {&LibraryModel::profilesChanged, &LibraryModel::rootChanged, &LibraryModel::volumesChanged})
        connect(&app.library(), signal, this, &ProfileManagementView::refresh);
    refresh();
}

void ProfileManagementView::refresh()
{
    const auto &profiles = m_app.library().profiles();
    clear(m_rows);
    for (const LibraryProfile &profile : profiles) {
        // Puts a divider ahead of each row but the first: three profiles give row, divider, row,
        // divider, row, which is five items.
        if (m_rows->count() > 0)
            append(m_rows, divider());
        append(m_rows, profileRow(profile));
    }
    // The list and the empty state share the same place in the sheet, and exactly one of them is
    // visible.
    m_list->setVisible(!profiles.empty());
    m_emptyState->setVisible(profiles.empty());
}

QWidget *ProfileManagementView::profileRow(const LibraryProfile &profile)
{
    const bool isOpen = m_app.library().activeProfileID() == profile.id;
    auto *description = column(
        {
            row({headline(profile.name)->elided(), isOpen ? openBadge() : nullptr, availabilityLabel(profile),
                 stretch()}),
            pathLabel(toText(profileContentURL(profile)), TextStyle::caption2)->wrapping(2),
        },
        {.spacing = 5});

    // Captures the profile by value. The reference points into the library's list, which may have
    // changed by the time of the click.
    auto *open = button("Öffnen", "arrow.up.right.square", [this, profile] { openProfile(profile); });
    auto *compare = button("Vergleichen…", "arrow.left.arrow.right",
                           [this, profile] { (new ProfileSyncView(m_app, profile, this))->present(); });
    auto *more = symbolButton("ellipsis.circle", "Weitere Profilaktionen");
    QMenu *actions = dynamicMenu([this, profile](QMenu *menu) { fillActions(menu, profile); });
    // QPushButton::setMenu() doesn't take ownership, so the menu is made a child of its button and
    // goes away with the row. The flags are passed along because setParent() without them would
    // reset the menu's window flags, and it would no longer be a popup.
    actions->setParent(more, actions->windowFlags());
    more->setMenu(actions);
    // The buttons read the same in all rows, so the description tells a screen reader which
    // profile they act on.
    for (QPushButton *control : {open, compare, more})
        control->setAccessibleDescription(profile.name);

    return named(box(row({expanding(description), space(6), open, compare, more})),
                 "profile " + profile.name);
}

void ProfileManagementView::fillActions(QMenu *menu, const LibraryProfile &profile)
{
    QAction *move = addEntry(menu, "Speicherort ändern…", "externaldrive", [this, profile] {
        (new StorageMigrationAssistantView(m_app, StorageMigrationKind::profile(profile.id, profile.name),
                                           this))
            ->present();
    });
    // Moving needs the profile's data to be reachable and the library to be idle. Renaming and
    // deleting stay enabled in either case.
    move->setEnabled(isAvailable(profile) && !m_app.library().isSyncing());
    addEntry(menu, "Umbenennen…", "pencil",
             [this, profile] { (new LocalProfileRenameView(m_app, profile, this))->present(); });
    menu->addSeparator();
    addDeleteEntry(menu, "Löschen…", [this, profile] { confirmDeletion(profile).detach(); });
}

void ProfileManagementView::openProfile(const LibraryProfile &profile)
{
    // The qualification is needed: inside the class, the plain name finds the member function,
    // which hides the free one.
    brumelo::openProfile(m_app, profile);
    accept();
}

// Takes the profile by value, since the coroutine goes on after its caller has returned. A
// reference could dangle once the prompt is open and the rows are rebuilt.
Task<> ProfileManagementView::confirmDeletion(LibraryProfile profile)
{
    if (co_await confirm(
            this, "Lokales Profil löschen?",
            hostText(
                "Das Profil wird aus der Übersicht entfernt. Seine lokalen Dateien werden in den macOS-Papierkorb verschoben."),
            {.title = "Profil und lokale Dateien in den Papierkorb verschieben", .isDestructive = true}))
        co_await reportOutcome(m_app, m_app.library().deleteProfile(profile.id),
                               formatted("Profil %1 gelöscht", profile.name));
}

} // namespace brumelo
