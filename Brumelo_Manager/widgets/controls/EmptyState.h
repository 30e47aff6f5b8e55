#pragma once

#include "widgets/controls/Label.h"

namespace brumelo {

/// The centred placeholder where there is nothing to list.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    EmptyState(const QString &title, const QString &icon, const QString &detail);

    void setTexts(const QString &title, const QString &icon, const QString &detail);

private:
    SymbolView *m_icon;
    Label *m_title;
    Label *m_detail;
};

} // namespace brumelo
