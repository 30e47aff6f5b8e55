#pragma once

#include "widgets/dialogs/Sheet.h"

namespace brumelo {

struct CleanCardResult;

/// What cleaning did, entry by entry.
class CleanCardResultView : public Sheet
{
    Q_OBJECT

public:
    CleanCardResultView(const CleanCardResult &result, QWidget *parent);
};

} // namespace brumelo
