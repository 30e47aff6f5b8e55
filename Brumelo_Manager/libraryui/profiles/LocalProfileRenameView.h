#pragma once

#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class AppModel;
struct LibraryProfile;

/// Renames a profile. A failure goes to the window's alert and leaves the sheet open.
class LocalProfileRenameView : public Sheet
{
    Q_OBJECT

public:
    LocalProfileRenameView(AppModel &app, const LibraryProfile &profile, QWidget *parent);
};

} // namespace brumelo
