#pragma once

#include "appmodel/AppModel.h"

#include <QWidget>

namespace brumelo {

class UpdateController;

/// The section "Einstellungen".
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    SettingsView(AppModel &app, UpdateController &updates);
};

} // namespace brumelo
