#pragma once

#include "cardui/content/CardDraft.h"
#include "widgets/Layout.h"

namespace brumelo {

class Picker;
class Stepper;

/// The form rows for a mode's two values, each visible only where the mode calls for it. A track range
/// is picked from the folder's tracks when the draft knows them, and stepped by number when not.
class ModeValueRows
{
public:
    explicit ModeValueRows(CardDraft &draft);

    /// Call `refresh` once they are in a form, and whenever the draft changes.
    LayoutItems rows() const;

    void refresh();

private:
    QString specialLabel() const;
    void offerTracks(Picker *picker, int first, int selected) const;

    CardDraft &m_draft;
    Stepper *m_specialStepper;
    Stepper *m_endStepper;
    Picker *m_startTrack;
    Picker *m_endTrack;
    QWidget *m_startTrackRow;
    QWidget *m_endTrackRow;
    QWidget *m_questionsRow;
    QWidget *m_answersRow;
};

} // namespace brumelo
