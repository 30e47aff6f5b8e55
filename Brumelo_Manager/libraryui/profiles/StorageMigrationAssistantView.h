#pragma once

#include "sync/storage/StorageMigration.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class AppModel;
class Label;
class ProgressRow;
class SymbolLabel;

/// Leads through a storage move: choose a target, see what would move, start, read the outcome.
class StorageMigrationAssistantView : public Sheet
{
    Q_OBJECT

public:
    StorageMigrationAssistantView(AppModel &app, StorageMigrationKind kind, QWidget *parent);

    /// Cancels a running move and stays open; does nothing while a preview is prepared.
    void reject() override;

private:
    enum class Phase { noTarget, preparing, refused, ready, migrating, done };

    QWidget *previewSection();
    void showPreview(const StorageMigrationPreview &preview);
    void enter(Phase phase, const QString &message = {});
    void showProgress();
    QString targetDescription() const;

    Task<> chooseFolder();
    Task<> selectTarget(std::optional<Path> url);
    Task<> startMigration();

    AppModel &m_app;
    StorageMigrationKind m_kind;
    Phase m_phase = Phase::noTarget;
    /// Nothing stands for the default place.
    /// With the file system that held it when it was chosen.
    std::optional<ChosenFolder> m_target;
    std::stop_source m_migrationStop;

    QWidget *m_targetButtons;
    Label *m_targetDescription;
    Label *m_source;
    Label *m_destination;
    Label *m_profileCount;
    Label *m_fileCount;
    Label *m_totalBytes;
    QWidget *m_preview;
    ProgressRow *m_progress;
    SymbolLabel *m_outcome;
    QPushButton *m_close;
    QPushButton *m_start;
};

} // namespace brumelo
