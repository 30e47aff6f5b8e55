#pragma once

#include "app/onboarding/Onboarding.h"
#include "widgets/controls/Label.h"

class QLineEdit;
class QPushButton;

namespace brumelo {

/// The name and the storage place of the first profile.
class ProfileStep : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileStep(Onboarding &onboarding);

private:
    void refresh();
    Task<> chooseStorageFolder();

    Onboarding &m_onboarding;
    Label *m_title;
    QLineEdit *m_name;
    Label *m_storagePath;
    QPushButton *m_chooseFolder;
    QPushButton *m_standardPlace;
};

} // namespace brumelo
