#pragma once

#include "app/onboarding/Onboarding.h"
#include "widgets/controls/Label.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

/// Makes a card without the box's layout usable: adds the system files, or erases it first.
class CardActionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CardActionPanel(Onboarding &onboarding);

    void setVolume(const BrumeloMountedVolume &volume);

private:
    /// In the order of the picker.
    enum CardAction { prepare, format };

    void refresh();
    Task<> startFormat(BrumeloMountedVolume volume);

    Onboarding &m_onboarding;
    BrumeloMountedVolume m_volume;
    SegmentedPicker *m_cardAction;
    Label *m_explanation;
    SymbolLabel *m_warning;
    QPushButton *m_prepare;
    QPushButton *m_format;
};

} // namespace brumelo
