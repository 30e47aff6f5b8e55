#pragma once

#include "cardui/content/CardDraft.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

/// A stepper that shows and changes one number of the draft. Its title and range are the caller's.
Stepper *draftStepper(CardDraft &draft, int CardDraft::Values::*field, const QString &objectName);

/// A picker that shows and changes one number or enumeration of the draft.
template <typename T>
Picker *draftPicker(CardDraft &draft, T CardDraft::Values::*field, const QString &title,
                    const std::vector<Picker::Choice> &choices = {})
{
    auto *picker = new Picker(title, choices);
    picker->setObjectName(title);
    picker->setMaximumWidth(440);
    const auto showValue = [&draft, picker, field] { picker->setValue(int(draft.values().*field)); };
    QObject::connect(&draft, &CardDraft::changed, picker, showValue);
    QObject::connect(picker, &Picker::picked, &draft,
                     [&draft, field](const QVariant &value) { draft.set(field, T(value.toInt())); });
    showValue();
    return picker;
}

/// A form row with the picker under its own name.
QWidget *pickerRow(Picker *picker);

} // namespace brumelo
