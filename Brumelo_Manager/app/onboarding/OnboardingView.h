#pragma once

#include "app/onboarding/Onboarding.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Sheet.h"

class QStackedLayout;

namespace brumelo {

/// The assistant that leads a new user from a card, or from nothing, to an open profile.
class OnboardingView : public Sheet
{
    Q_OBJECT

public:
    OnboardingView(AppModel &app, QWidget *parent);

private:
    void refresh();
    Task<> showFailure(QString message);

    Onboarding *m_onboarding;
    SymbolView *m_icon;
    Label *m_subtitle;
    Label *m_badge;
    QStackedLayout *m_steps;
    ProgressRow *m_working;
    QPushButton *m_back;
    QPushButton *m_later;
    QPushButton *m_create;
    QPushButton *m_finish;
};

} // namespace brumelo
