#pragma once

#include "base/Task.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class AppModel;
struct MusicFolder;

/// Gives a numbered folder a name of its own. A failed save leaves the sheet open.
class FolderNameEditor : public Sheet
{
    Q_OBJECT

public:
    FolderNameEditor(AppModel &app, const MusicFolder &folder, QWidget *parent);

private:
    Task<> save(AppModel &app, int number, QString name);
};

} // namespace brumelo
