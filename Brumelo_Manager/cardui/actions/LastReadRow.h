#pragma once

#include "cardui/actions/CardActions.h"
#include "widgets/controls/Label.h"

namespace brumelo {

/// The UID of the last card and what it holds.
class LastReadRow : public QWidget
{
    Q_OBJECT

public:
    LastReadRow();

    void setLastRead(const LastRead &lastRead);

private:
    SymbolLabel *m_uid;
    Label *m_description;
    Label *m_cardType;
};

} // namespace brumelo
