#pragma once

#include "widgets/Layout.h"
#include "widgets/controls/Label.h"

class QDialog;

/// What the sheets of this folder have in common.
namespace brumelo {

/// The sheet's title over the lines that explain it, and the button that closes it.
QLayout *sheetHeader(QDialog *sheet, const LayoutItems &lines);

/// Hidden until it has a text.
Label *messageLine();

/// A search field with its title in front.
QLayout *titledField(QWidget *field);

/// "Datei" or "Dateien".
QString filesWord(std::size_t count);

} // namespace brumelo
