#include "app/settings/Sections.h"
#include "library/profiles/StorageLocations.h"
#include "libraryui/profiles/StorageMigrationAssistantView.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

/// Runs `refresh` now, and again whenever a store may have moved or become unreachable.
void follow(const LibraryModel &library, QWidget *section, const Action &refresh)
{
    for (const auto signal : {&LibraryModel::storageProblemsChanged, &LibraryModel::profilesChanged,
                              &LibraryModel::isSyncingChanged})
        QObject::connect(&library, signal, section, refresh);
    refresh();
}

QLayout *locationRow(Label *path)
{
    return column({caption("Speicherort"), path}, {.spacing = 4});
}

QWidget *problemRow(const QString &symbol, const QString &title, const LayoutItems &details)
{
    return box(column(
        {new SymbolLabel(symbol, title, TextStyle::body, Tone::warning), column(details, {.spacing = 4})},
        {.spacing = 4}));
}

QWidget *migrationRow(AppModel &app, const QString &title, const StorageMigrationKind &kind,
                      const QString &explanation)
{
    QPushButton *move = button(title, "arrow.left.arrow.right");
    auto *progress = new ProgressRow;
    QWidget *result = box(column({move, progress, caption(explanation)}));
    QObject::connect(move, &QPushButton::clicked, result, [&app, kind, result] {
        (new StorageMigrationAssistantView(app, kind, result))->present();
    });

    const LibraryModel &library = app.library();
    const auto refresh = [&library, move, progress] {
        move->setEnabled(!library.isSyncing());
        progress->setVisible(library.isSyncing());
        progress->setText(library.syncProgress());
    };
    QObject::connect(&library, &LibraryModel::syncProgressChanged, result, refresh);
    follow(library, result, refresh);
    return result;
}

} // namespace

QWidget *profileStorageSection(AppModel &app)
{
    Label *path = pathLabel({}, TextStyle::callout, Tone::primary);
    Label *reason = caption();
    QWidget *unreachable =
        problemRow("externaldrive.badge.exclamationmark", "Profilspeicher nicht erreichbar", {reason});
    QWidget *section = formSection(
        "Lokale Profile",
        {
            locationRow(path),
            unreachable,
            migrationRow(
                app, "Alle Profile gemeinsam umziehen…", StorageMigrationKind::profiles(),
                "profiles.json enthält Profilnamen und Speicherpfade, keine Audiodaten. Die eigentlichen Profildaten liegen je nach Profil an unterschiedlichen Orten. Für den Umzug nur eines Profils nutze „Profile verwalten“ → Aktionsmenü → „Speicherort ändern…“. Dieser Assistent verschiebt alle Profile und den Profilindex gemeinsam an einen Ort."),
        });

    follow(app.library(), section, [=, &library = app.library()] {
        path->setText(toText(profilesRootURL(profileStorageBaseURL())));
        const auto &error = library.profileStorageError();
        unreachable->setVisible(error.has_value());
        reason->setText(
            error.value_or("")
            + " Die vorhandenen Profile bleiben gespeichert; verbinde das Laufwerk oder wähle einen anderen Speicherort.");
    });
    return section;
}

QWidget *archiveStorageSection(AppModel &app)
{
    Label *path = pathLabel({}, TextStyle::callout, Tone::primary);
    Label *warning = caption()->selectable();
    Label *reason = paragraph({}, TextStyle::caption2);
    QWidget *conflict = problemRow("exclamationmark.triangle.fill",
                                   "Archivpfade konnten nicht automatisch vereinheitlicht werden", {warning});
    QWidget *unreachable = problemRow(
        "externaldrive.badge.exclamationmark", "Archiv nicht erreichbar",
        {caption(
             "Die SD-Kartenbibliothek bleibt nutzbar. Im Bereich „Archiv“ sind Lesen und Änderungen gesperrt, bis das Archivlaufwerk wieder verbunden ist."),
         reason});
    QWidget *section = formSection(
        "Archiv",
        {
            locationRow(path),
            conflict,
            unreachable,
            migrationRow(
                app, "Archiv umziehen…", StorageMigrationKind::unassigned(),
                "Du kannst das Archiv auf ein externes Laufwerk legen. Die Medien bleiben je Profil getrennt. Der Assistent prüft die Kopie und legt die alten Daten erst danach in den Papierkorb."),
        });

    follow(app.library(), section, [=, &library = app.library()] {
        const auto base = unassignedStorageBaseURL();
        path->setText(base ? toText(archivesRootURL(*base)) : "Je Profil im lokalen Speicher");
        path->monospaced(base.has_value());
        conflict->setVisible(library.archivePathMigrationWarning().has_value());
        warning->setText(library.archivePathMigrationWarning().value_or(""));
        unreachable->setVisible(library.unassignedStorageError().has_value());
        reason->setText(library.unassignedStorageError().value_or(""));
    });
    return section;
}

} // namespace brumelo
