#pragma once

#include "base/Path.h"
#include "base/Task.h"
#include "platform/volumes/FileSystemIdentity.h"
#include "widgets/dialogs/Sheet.h"

class QLineEdit;

namespace brumelo {

class AppModel;
class Label;
class Picker;
class ProgressRow;

/// Creates a local profile, empty or as a copy of a card. A creation goes on when the sheet closes.
class LocalProfileCreateView : public Sheet
{
    Q_OBJECT

public:
    LocalProfileCreateView(AppModel &app, QWidget *parent);

private:
    void refresh();
    Task<> chooseStorageFolder();
    void setStorageBase(std::optional<Path> base);
    Task<> submit();

    AppModel &m_app;
    /// The mount point of the card to copy; empty for an empty library.
    QString m_sourceID;
    /// With the file system that held it when it was chosen.
    std::optional<ChosenFolder> m_storageBase;
    bool m_isCreating = false;

    QLineEdit *m_name;
    Picker *m_source;
    Label *m_location;
    QPushButton *m_chooseFolder;
    QPushButton *m_defaultLocation;
    ProgressRow *m_progress;
    QPushButton *m_create;
};

} // namespace brumelo
