/*
 * Leads through moving stored data: choose a target, check it, show a preview, then migrate. The
 * sheet is a small state machine around m_phase, and enter() is the one place that changes the
 * phase and sets the controls to match. selectTarget() goes through preparing to ready or refused;
 * startMigration() goes through migrating to done, or back to ready if it fails or is cancelled.
 * Both use m_target, where an empty value means the default location.
 */
#include "libraryui/profiles/StorageMigrationAssistantView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "library/LibraryModel.h"
#include "sync/storage/MigrationChecks.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Prompts.h"

#include <QGridLayout>

namespace brumelo {

namespace {

using Scope = StorageMigrationKind::Scope;

struct Wording
{
    QString explanation;
    QString panelTitle;
};

Wording wordingOf(Scope scope)
{
    switch (scope) {
    case Scope::profile:
        return {
            "Nur dieses Profil wird an den neuen Speicherort kopiert. Nach erfolgreicher Prüfung wird der Profilpfad aktualisiert und der bisherige Profilordner in den Papierkorb gelegt.",
            "Speicherort für das Profil wählen"};
    case Scope::profiles:
        return {
            "Alle Profile einschließlich bisher einzeln ausgelagerter Profile und der Profilindex werden in einen gemeinsamen Speicher kopiert. Die Musikdateien liegen in den Profilordnern; der Index selbst enthält nur Profilinformationen und Speicherpfade.",
            "Gemeinsamen Speicherort für Profile wählen"};
    case Scope::unassigned:
        return {
            "Die Medien im Archiv werden an den neuen Speicherort kopiert. Ein Unterordner pro Profil hält mehrere Brumelo-Bibliotheken voneinander getrennt.",
            "Zielordner für das Medienarchiv wählen"};
    }
    // The three cases above return, so this is reached only with a value outside them. A new scope
    // needs its own case here.
    Q_UNREACHABLE();
}

Label *valueLabel()
{
    return label()->wrapping(3)->selectable();
}

} // namespace

// The base class is initialized first and so reads the title before kind is moved from; the body
// has to use m_kind. previewSection() reads the value labels, so these must stay declared before
// m_preview.
StorageMigrationAssistantView::StorageMigrationAssistantView(AppModel &app, StorageMigrationKind kind,
                                                             QWidget *parent)
    : Sheet(kind.title(), parent),
      m_app(app),
      m_kind(std::move(kind)),
      m_targetButtons(box(row({
          button("Ordner auswählen…", "folder", [this] { chooseFolder().detach(); }),
          button("Standardort", "arrow.uturn.backward", [this] { selectTarget({}).detach(); }),
          stretch(),
      }))),
      m_targetDescription(pathLabel()),
      m_source(valueLabel()),
      m_destination(valueLabel()),
      m_profileCount(valueLabel()),
      m_fileCount(valueLabel()),
      m_totalBytes(valueLabel()),
      m_preview(previewSection()),
      m_progress(new ProgressRow),
      m_outcome(new SymbolLabel({}, {})),
      m_close(cancelButton()),
      m_start(
          prominent(button({}, [this] { m_phase == Phase::done ? accept() : startMigration().detach(); })))
{
    setContent(column(
                   {
                       title(m_kind.title()),
                       paragraph(wordingOf(m_kind.scope).explanation),
                       formSection("Ziel auswählen",
                                   {column({m_targetButtons, m_targetDescription}, {.spacing = 10})}),
                       m_preview,
                       m_progress,
                       m_outcome,
                       row({m_close, stretch(), m_start}),
                   },
                   {.spacing = 16}),
               640);

    connect(&app.library(), &LibraryModel::syncProgressChanged, this,
            &StorageMigrationAssistantView::showProgress);
    enter(Phase::noTarget);
}

void StorageMigrationAssistantView::reject()
{
    // Closing during a migration asks it to stop and leaves the sheet open, so that
    // startMigration() can show how it ended. While a target is being checked, the request is
    // ignored, in line with the disabled close button.
    if (m_phase == Phase::migrating)
        m_migrationStop.request_stop();
    else if (m_phase != Phase::preparing)
        Sheet::reject();
}

QWidget *StorageMigrationAssistantView::previewSection()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    const std::pair<QString, Label *> rows[] = {{"Quelle", m_source},
                                                {"Ziel", m_destination},
                                                {"Profile", m_profileCount},
                                                {"Dateien", m_fileCount},
                                                {"Daten", m_totalBytes}};
    for (int line = 0; const auto &[name, value] : rows) {
        grid->addWidget(label(name, TextStyle::body, Tone::secondary), line, 0, Qt::AlignTop);
        // The row number is advanced here, after both cells of the row have used it.
        grid->addWidget(named(value, name), line++, 1);
    }
    return formSection("Vorschau", {grid});
}

void StorageMigrationAssistantView::showPreview(const StorageMigrationPreview &preview)
{
    m_source->setText(preview.sourceDescription);
    m_destination->setText(preview.destinationDescription);
    m_profileCount->setText(QString::number(preview.profileCount));
    m_fileCount->setText(QString::number(preview.fileCount));
    m_totalBytes->setText(formatByteCount(preview.totalBytes));
}

void StorageMigrationAssistantView::enter(Phase phase, const QString &message)
{
    // Has to come first, since targetDescription() and showProgress() below read m_phase.
    m_phase = phase;
    const bool isBusy = phase == Phase::preparing || phase == Phase::migrating;
    const bool isDone = phase == Phase::done;
    // The preview stays visible during and after the migration. A refused target hides it, as its
    // numbers would belong to an earlier choice.
    const bool hasPreview = phase == Phase::ready || phase == Phase::migrating || isDone;

    m_targetButtons->setEnabled(!isBusy);
    m_targetDescription->setText(targetDescription());
    // Fixed-width type is for paths. The request to choose a target and the default for the
    // archive are sentences, so they keep the normal font.
    m_targetDescription->monospaced(phase != Phase::noTarget
                                    && (m_kind.scope != Scope::unassigned || m_target.has_value()));
    m_preview->setVisible(hasPreview);
    m_progress->setVisible(isBusy);
    showProgress();

    m_outcome->setVisible(!message.isEmpty());
    m_outcome->setText(message);
    // A message outside the done phase is shown as a problem, and this includes a cancelled
    // migration.
    m_outcome->setSymbol(isDone ? "checkmark.circle.fill" : "exclamationmark.triangle.fill",
                         isDone ? Tone::success : Tone::danger);

    m_close->setText(phase == Phase::migrating ? "Abbrechen" : "Schließen");
    m_close->setEnabled(phase != Phase::preparing);
    m_start->setText(isDone ? "Fertig" : "Umzug starten");
    // Enabled in the ready phase, where it starts the migration, and in the done phase, where it
    // closes the sheet.
    m_start->setEnabled(hasPreview && !isBusy);
}

void StorageMigrationAssistantView::showProgress()
{
    const QString step = m_app.library().syncProgress();
    if (m_phase == Phase::preparing)
        m_progress->setText("Prüfe Datenbestand und Ziel…");
    else
        m_progress->setText(step.isEmpty() ? "Kopiere und prüfe Daten…" : step);
}

QString StorageMigrationAssistantView::targetDescription() const
{
    // The phase has to decide here: m_target is empty both before a choice and after choosing the
    // default location.
    if (m_phase == Phase::noTarget)
        return "Bitte einen Zielordner oder den Standardort auswählen.";
    const auto target = pathOf(m_target);
    // By default the archive lies inside the separate profile folders, so there is no single path
    // to show.
    if (m_kind.scope == Scope::unassigned)
        return target ? toText(archivesRootURL(*target))
                      : "Je Profil im jeweiligen Profilordner · Standardort";
    const Path folder = m_kind.scope == Scope::profile ? profileDirectoryURL(m_kind.profileID, target)
                                                       : profilesRootURL(target);
    return target ? toText(folder) : formatted("%1 · Standardort", folder);
}

Task<> StorageMigrationAssistantView::chooseFolder()
{
    const FilePanel panel{.mode = FilePanel::openFolder,
                          .title = wordingOf(m_kind.scope).panelTitle,
                          .prompt = "Diesen Ordner verwenden"};
    if (const auto folder = co_await choosePath(this, panel))
        co_await selectTarget(folder);
}

Task<> StorageMigrationAssistantView::selectTarget(std::optional<Path> url)
{
    // Stored before enter(), which already shows the new target while it is being checked. A
    // refused target stays displayed, but the start button is disabled until another choice
    // passes.
    m_target = chosenFolder(url);
    enter(Phase::preparing);
    try {
        showPreview(co_await prepareStorageMigration(m_app.library(), m_kind, m_target));
        enter(Phase::ready);
    } catch (const std::exception &error) {
        enter(Phase::refused, messageOf(error));
    }
}

Task<> StorageMigrationAssistantView::startMigration()
{
    // A stop request can't be withdrawn, so each run gets a new source. With the old one, a retry
    // after a cancellation would begin already stopped.
    m_migrationStop = {};
    enter(Phase::migrating);
    try {
        const auto note =
            co_await migrateStorage(m_app.library(), m_kind, m_target, m_migrationStop.get_token());
        // A note from the migration takes the place of the standard success text.
        enter(Phase::done, note.value_or("Der Umzug wurde geprüft und abgeschlossen."));
    } catch (const Cancelled &) {
        // Back to ready with the same target and preview, so the migration can be started again
        // without a new check.
        enter(Phase::ready, "Der Umzug wurde abgebrochen. Quelle und Speicherort bleiben erhalten.");
    } catch (const std::exception &error) {
        enter(Phase::ready, messageOf(error));
    }
}

} // namespace brumelo
