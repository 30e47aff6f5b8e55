#pragma once

#include "base/Task.h"
#include "widgets/dialogs/Sheet.h"

#include <QUuid>

class QLineEdit;

namespace brumelo {

class AppModel;
struct LibraryProfile;

/// Renames a profile. A failure goes to the window's alert and leaves the sheet open.
class LocalProfileRenameView : public Sheet
{
    Q_OBJECT

public:
    LocalProfileRenameView(AppModel &app, const LibraryProfile &profile, QWidget *parent);

private:
    Task<> save();

    AppModel &m_app;
    QUuid m_profileID;
    QLineEdit *m_name;
};

} // namespace brumelo
