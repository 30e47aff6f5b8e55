#pragma once

#include "identify/tagging/MatchJob.h"
#include "widgets/Layout.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

/// One file of a `MatchSheet`: its name and status, the choice among its matches, and a second line
/// about the chosen one.
class MatchCard : public Panel
{
    Q_OBJECT

public:
    /// Copies the job's row into the card.
    virtual void refresh() = 0;

protected:
    MatchCard(const QString &pickerTitle, int pickerWidth);

    Picker *picker() const { return m_picker; }
    QBoxLayout *details() const { return m_detailsRow; }

    void showResult(const TrackResult &result, std::vector<Picker::Choice> matches, bool showsDetails);
    static QString artistOrUnknown(const QString &artist);

private:
    Label *m_name;
    Label *m_status;
    Picker *m_picker;
    QWidget *m_choice;
    QBoxLayout *m_detailsRow;
    QWidget *m_details;
};

} // namespace brumelo
