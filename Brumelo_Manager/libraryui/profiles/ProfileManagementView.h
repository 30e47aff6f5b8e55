#pragma once

#include "base/Task.h"
#include "widgets/dialogs/Sheet.h"

class QMenu;
class QVBoxLayout;

namespace brumelo {

class AppModel;
struct LibraryProfile;

/// Lists all local profiles, to open, compare, move, rename or delete them.
class ProfileManagementView : public Sheet
{
    Q_OBJECT

public:
    ProfileManagementView(AppModel &app, QWidget *parent);

private:
    void refresh();
    QWidget *profileRow(const LibraryProfile &profile);
    void fillActions(QMenu *menu, const LibraryProfile &profile);
    void openProfile(const LibraryProfile &profile);
    Task<> confirmDeletion(LibraryProfile profile);

    AppModel &m_app;
    QVBoxLayout *m_rows;
    QWidget *m_list;
    QWidget *m_emptyState;
};

} // namespace brumelo
