/*
 * Ties a stepper to one number of the draft in both directions: a step is written to the draft,
 * and the draft's changed signal brings the value back.
 */
#include "cardui/content/DraftControls.h"

#include "widgets/Form.h"

namespace brumelo {

Stepper *draftStepper(CardDraft &draft, int CardDraft::Values::*field, const QString &objectName)
{
    auto *stepper = named(new Stepper(1, 1), objectName);
    const auto showValue = [&draft, stepper, field] { stepper->setValue(draft.values().*field); };
    QObject::connect(&draft, &CardDraft::changed, stepper, showValue);
    QObject::connect(stepper, &Stepper::stepped, &draft,
                     [&draft, field](int value) { draft.set(field, value); });
    // No signal has come yet, so the first value is shown by hand.
    showValue();
    return stepper;
}

QWidget *pickerRow(Picker *picker)
{
    return formRow(picker->accessibleName(), picker);
}

} // namespace brumelo
