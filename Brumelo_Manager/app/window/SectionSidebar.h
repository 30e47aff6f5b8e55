#pragma once

#include "appmodel/AppModel.h"

#include <QWidget>

namespace brumelo {

/// The window's four sections, bound to `AppModel::section`.
class SectionSidebar : public QWidget
{
    Q_OBJECT

public:
    explicit SectionSidebar(AppModel &app);
};

} // namespace brumelo
