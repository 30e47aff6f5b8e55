#pragma once

#include "library/LibraryRecords.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class MatchCard;
class MatchJob;

/// The frame of a sheet that looks for matches file by file: header, progress, one card per file, and
/// the buttons that start the job's two runs.
class MatchSheet : public Sheet
{
    Q_OBJECT

protected:
    struct Texts
    {
        QString subtitle;
        QString explanation;
        QString identifyTitle;
    };

    using Sheet::Sheet;

    /// The cards are in the order of the job's rows.
    void watch(MatchJob &job, const Texts &texts, const std::vector<MatchCard *> &cards);
};

} // namespace brumelo
